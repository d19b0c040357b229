/*
 * Keeps the state that a scope shares with its tickets: a generation counter for unnamed
 * callbacks, the list of kept tasks, and one slot per name with its own generation and latest
 * task. Tickets hold this state weakly and compare the generation they took with the current one.
 * Raising a counter therefore silences every callback guarded before it, and destroying the scope
 * makes isCurrent answer false. renew raises one slot's counter, while cancelAll raises the shared
 * counter and every slot's.
 */
#include "core/network/RequestScope.h"

struct RequestTicket::State
{
    struct Slot
    {
        DataTask task;
        quint64 generation = 0;
    };

    // Callbacks guarded before the last cancelAll() belong to this generation and are silent.
    quint64 generation = 1;
    QList<DataTask> tasks;
    QHash<QString, Slot> named;

    void forgetFinished()
    {
        tasks.removeIf([](const DataTask& task) { return task.isNull(); });
    }
};

RequestFailure RequestTicket::guardFailure(const RequestFailure& failure) const
{
    return failure.guardedBy([ticket = *this] { return ticket.isCurrent(); });
}

bool RequestTicket::isCurrent() const
{
    const std::shared_ptr<State> state = m_state.lock();
    if (!state)
        return false;
    // An unnamed ticket is checked against the scope's counter. A named one is checked only
    // against its slot's counter.
    if (m_slot.isEmpty())
        return m_generation == state->generation;
    const auto slot = state->named.constFind(m_slot);
    return slot != state->named.cend() && slot->generation == m_generation;
}

DataTask RequestTicket::keepTask(DataTask task) const
{
    const std::shared_ptr<State> state = m_state.lock();
    if (!state || !isCurrent()) {
        // Kept by nobody current: it is not wanted any more.
        task.cancel();
        return task;
    }
    state->forgetFinished();
    state->tasks.append(task);
    // A named ticket's task goes both into the list and into its slot, so cancelAll reaches it
    // through the list and renew reaches it through the slot.
    if (!m_slot.isEmpty())
        state->named[m_slot].task = task;
    return task;
}

RequestScope::RequestScope()
    : m_state(std::make_shared<RequestTicket::State>())
{
}

RequestScope::~RequestScope()
{
    // The cancellations end through the failure callbacks later, after the owner has gone; the
    // state goes first, so that they find nobody to tell.
    const QList<DataTask> tasks = std::exchange(m_state->tasks, {});
    m_state.reset();
    for (DataTask task : tasks)
        task.cancel();
}

RequestTicket RequestScope::ticket() const
{
    RequestTicket ticket;
    ticket.m_state = m_state;
    ticket.m_generation = m_state->generation;
    return ticket;
}

RequestTicket RequestScope::renew(const QString& slot)
{
    // The first renew of a name creates its slot at generation 0. For example, renewing "list"
    // twice gives generations 1 and 2, and from then on the first ticket's isCurrent answers
    // false.
    RequestTicket::State::Slot& held = m_state->named[slot];
    held.task.cancel();
    held.task = DataTask();
    ++held.generation;
    RequestTicket ticket;
    ticket.m_state = m_state;
    ticket.m_slot = slot;
    ticket.m_generation = held.generation;
    return ticket;
}

void RequestScope::cancelAll()
{
    ++m_state->generation;
    // Slots are raised as well, because a slot ticket is never compared with the shared counter
    // and would otherwise outlive cancelAll.
    for (auto& slot : m_state->named) {
        slot.task = DataTask();
        ++slot.generation;
    }
    const QList<DataTask> tasks = std::exchange(m_state->tasks, {});
    for (DataTask task : tasks)
        task.cancel();
}

bool RequestScope::isRunning(const QString& slot) const
{
    const auto held = m_state->named.constFind(slot);
    return held != m_state->named.cend() && held->task.isRunning();
}

int RequestScope::runningCount() const
{
    m_state->forgetFinished();
    return int(std::count_if(m_state->tasks.cbegin(), m_state->tasks.cend(), [](const DataTask& task) { return task.isRunning(); }));
}
