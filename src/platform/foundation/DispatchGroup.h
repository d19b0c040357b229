#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// A join of several pieces of work: each enters before it starts and leaves when it ends; once
// everything that entered has left, the completion runs on the main run loop, once. Entering and
// leaving after that do nothing. Held through shared pointers, so that work still running keeps
// its group alive whatever its starter has put in its place since.
//
//     auto group = DispatchGroup::create();
//     auto member = DispatchGroup::join(group);   // leaves when the last copy goes, or on leave()
//     startRequest([member] { ...; member->leave(); });
//     group->notify(owner, [] { redraw(); });
class DispatchGroup
{
public:
    // One entry into a group. It leaves exactly once: on leave(), or when the last copy of its
    // shared pointer goes (a callback dropped without running still leaves).
    class Member
    {
    public:
        explicit Member(std::shared_ptr<DispatchGroup> group);
        ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

        void leave();
        const std::shared_ptr<DispatchGroup>& group() const { return m_group; }

    private:
        std::shared_ptr<DispatchGroup> m_group;
        bool m_left = false;
    };

    static std::shared_ptr<DispatchGroup> create();
    // Enters `group` and answers the entry; none for no group.
    static std::shared_ptr<Member> join(const std::shared_ptr<DispatchGroup>& group);

    void enter();
    void leave();
    // Runs `block` on the main run loop once everything that entered has left (at once, queued,
    // when nothing is inside), unless `context` is gone by then. One completion per group.
    void notify(QObject* context, std::function<void()> block);

    int count() const { return m_count; }
    // The completion has been scheduled: the group takes no more work.
    bool isFinished() const { return m_finished; }

private:
    DispatchGroup() = default;
    void finishIfDone();

    int m_count = 0;
    bool m_finished = false;
    QPointer<QObject> m_context;
    bool m_hasCompletion = false;
    std::function<void()> m_completion;
};
