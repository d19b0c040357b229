// The join of several requests: one completion, on the run loop, once everything has left.
#include <gtest/gtest.h>

#include "platform/foundation/DispatchGroup.h"
#include "support/ManualClock.h"

#include <QCoreApplication>

namespace {

// owner is the context handed to notify, and completions counts how often a completion ran.
class DispatchGroupTest : public ::testing::Test
{
protected:
    ManualClock clock;
    QObject owner;
    int completions = 0;
};

TEST_F(DispatchGroupTest, CompletesOnceOnTheRunLoopAfterTheLastLeaves)
{
    auto group = DispatchGroup::create();
    auto first = DispatchGroup::join(group);
    auto second = DispatchGroup::join(group);
    group->notify(&owner, [&] { ++completions; });
    first->leave();
    // A repeated leave by the same member is ignored; otherwise the group would complete with the
    // second member still in.
    first->leave(); // a member leaves once
    clock.advance(1);
    EXPECT_EQ(completions, 0);
    second->leave();
    EXPECT_EQ(completions, 0) << "the completion is queued, not run in the middle of the leave";
    clock.advance(1);
    // One clock step runs the queued completion exactly once.
    EXPECT_EQ(completions, 1);

    // Entering and leaving after the completion do nothing.
    auto late = DispatchGroup::join(group);
    // After completion, a join, its leave and a new notify bring no second run.
    late->leave();
    group->notify(&owner, [&] { ++completions; });
    clock.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DispatchGroupTest, AnEmptyGroupCompletesAtOnce)
{
    auto group = DispatchGroup::create();
    // With no members, notify queues the completion at once, and it runs at the next clock step.
    group->notify(&owner, [&] { ++completions; });
    clock.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DispatchGroupTest, AMemberDroppedWithoutLeavingStillLeaves)
{
    auto group = DispatchGroup::create();
    // The member lives only inside the callback's capture.
    std::function<void()> callback = [member = DispatchGroup::join(group)] { member->leave(); };
    group->notify(&owner, [&] { ++completions; });
    // Destroying the callback destroys the member, which counts as its leave.
    callback = nullptr; // a cancelled request whose callbacks are let go unrun
    clock.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DispatchGroupTest, AMemberKeepsItsGroupAliveWhenItsStarterMovedOn)
{
    std::shared_ptr<DispatchGroup> field = DispatchGroup::create();
    auto member = DispatchGroup::join(field);
    field->notify(&owner, [&] { ++completions; });
    const std::weak_ptr<DispatchGroup> first = field;
    field = DispatchGroup::create(); // a newer load replaces the group
    // The member holds the first group alive after the field replaced it, so its completion can
    // still run.
    ASSERT_FALSE(first.expired());
    member->leave();
    clock.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DispatchGroupTest, NoCompletionForAContextThatIsGone)
{
    auto group = DispatchGroup::create();
    auto member = DispatchGroup::join(group);
    {
        QObject context;
        group->notify(&context, [&] { ++completions; });
    }
    // The context was destroyed before the last leave, so the queued completion is dropped.
    member->leave();
    clock.advance(1);
    EXPECT_EQ(completions, 0);
}

} // namespace
