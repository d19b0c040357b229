/*
 * Counts the work inside a group and, once the count reaches zero with a completion set, marks the
 * group finished and queues the completion on its context. A Member ties one enter to exactly one
 * leave through its own lifetime.
 */
#include "platform/foundation/DispatchGroup.h"

#include "platform/foundation/Timer.h"

DispatchGroup::Member::Member(std::shared_ptr<DispatchGroup> group)
    : m_group(std::move(group))
{
    if (m_group)
        m_group->enter();
}

DispatchGroup::Member::~Member() { leave(); }

void DispatchGroup::Member::leave()
{
    if (m_left || !m_group)
        return;
    m_left = true;
    m_group->leave();
}

std::shared_ptr<DispatchGroup> DispatchGroup::create() { return std::shared_ptr<DispatchGroup>(new DispatchGroup); }

std::shared_ptr<DispatchGroup::Member> DispatchGroup::join(const std::shared_ptr<DispatchGroup>& group)
{
    if (!group)
        return {};
    return std::make_shared<Member>(group);
}

void DispatchGroup::enter()
{
    if (m_finished)
        return;
    ++m_count;
}

void DispatchGroup::leave()
{
    // A leave without a matching enter is ignored, so the count never goes below zero.
    if (m_finished || m_count == 0)
        return;
    --m_count;
    finishIfDone();
}

void DispatchGroup::notify(QObject* context, std::function<void()> block)
{
    if (m_finished || m_hasCompletion)
        return;
    m_hasCompletion = true;
    m_context = context;
    m_completion = std::move(block);
    finishIfDone();
}

void DispatchGroup::finishIfDone()
{
    if (m_finished || !m_hasCompletion || m_count > 0)
        return;
    m_finished = true;
    // A context already gone still finishes the group: later enter, leave and notify calls do
    // nothing, and the completion is never run.
    if (!m_context)
        return;
    Dispatch::async(m_context, std::exchange(m_completion, {}));
}
