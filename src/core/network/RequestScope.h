#pragma once

#include "core/network/CompileRule.h"
#include "core/network/ReadTask.h"
#include "core/network/RequestFailure.h"
#include "core/network/SendRequest.h"
#include "platform/net/DataTask.h"
#include "platform/net/HttpError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <concepts>
#include <type_traits>

#include <functional>
#include <memory>
#include <utility>

// The owner of a screen's requests. A screen holds one scope as a member, hands the client
// callbacks wrapped by it and keeps the tasks it starts in it. When the scope goes, every task
// still running is cancelled, and no callback wrapped by it runs any more, the cancellations'
// included, so that no reply reaches a screen that is gone.
//
//     m_requests.keep(NetworkManager::getRequestForX(args,
//         m_requests.guard([this](const ApiReply& reply) { ... }),
//         m_requests.guardFailure([this] { end what the request began }, [this](const HttpError& error) { tell the user })));
//
// A named slot holds one task at a time, the latest: renewing it cancels the task it held and
// silences that task's callbacks, even when its reply is already in but not yet delivered.
//
//     const RequestTicket list = m_requests.renew(QStringLiteral("list"));
//     list.keep(NetworkManager::getRequestForY(args, list.guard(...), list.guardFailure(...)));
//
// A failure is handed over in its two parts (`RequestFailure`): what ends the request's state,
// run for every failure, and what reports it, run for none that the user is told of otherwise (an
// expired session).
//
// A task that nobody keeps runs to its end: the client itself never cancels.
//
// A scope keeps reads only (`ReadTask`): a send goes through `SingleSend`, which keeps its task
// here by a way of its own, so that no send is started again by a reload or dropped by `renew`.

// Refusals shared by the ticket and the scope.
namespace RequestScopeRules {
template<typename Refused>
void refuseOnePartFailure()
{
    static_assert(kRefusedByTheClientRules<Refused>,
        "A failure is handed over in two parts: guardFailure(ended, reported), what ends the request's state and what reports it");
}
template<typename Refused>
void refuseSend()
{
    static_assert(kRefusedByTheClientRules<Refused>,
        "A request scope keeps reads only: a send is started once by SingleSend, never kept where a reload would start it again");
}
} // namespace RequestScopeRules
class RequestScope;
class SingleSend;

class RequestTicket
{
public:
    // The callback runs only while the scope lives and, for a slot, while this ticket's task is
    // the slot's latest.
    template<typename Callback>
    auto guard(Callback callback) const
    {
        return [ticket = *this, callback = std::move(callback)](auto&&... args) {
            if (ticket.isCurrent())
                callback(std::forward<decltype(args)>(args)...);
        };
    }
    // The same for a failure's two parts: `ended` ends what the request began, `reported` tells
    // the user (see `RequestFailure`). A cancellation by the scope reaches neither: the scope
    // cancels only what its owner no longer wants.
    RequestFailure guardFailure(RequestFailure::Ended ended, RequestFailure::Reported reported = {}) const
    {
        return guardFailure(RequestFailure(std::move(ended), std::move(reported)));
    }
    RequestFailure guardFailure(const RequestFailure& failure) const;
    template<typename OnePart>
    requires(std::invocable<OnePart, const HttpError&> && !std::same_as<std::remove_cvref_t<OnePart>, RequestFailure>) RequestFailure
        guardFailure(OnePart)
    const
    {
        RequestScopeRules::refuseOnePartFailure<OnePart>();
        return {};
    }

    // Keeps the read in the scope (and in the slot, while this ticket is its latest).
    DataTask keep(const ReadTask& task) const { return keepTask(task.task()); }
    template<typename Send>
    requires std::same_as<std::remove_cvref_t<Send>, SendRequest> DataTask keep(Send&&)
    const
    {
        RequestScopeRules::refuseSend<Send>();
        return {};
    }
    bool isCurrent() const;

private:
    friend class RequestScope;
    friend class SingleSend;

    DataTask keepTask(DataTask task) const;

    struct State;

    std::weak_ptr<State> m_state;
    QString m_slot;
    quint64 m_generation = 0;
};

class RequestScope
{
public:
    RequestScope();
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

    // Keeps a read so that it is cancelled with the scope.
    DataTask keep(const ReadTask& task) { return ticket().keep(task); }
    template<typename Send>
    requires std::same_as<std::remove_cvref_t<Send>, SendRequest> DataTask keep(Send&&)
    {
        RequestScopeRules::refuseSend<Send>();
        return {};
    }
    template<typename Callback>
    auto guard(Callback callback) const
    {
        return ticket().guard(std::move(callback));
    }
    RequestFailure guardFailure(RequestFailure::Ended ended, RequestFailure::Reported reported = {}) const
    {
        return ticket().guardFailure(std::move(ended), std::move(reported));
    }
    template<typename OnePart>
    requires(std::invocable<OnePart, const HttpError&> && !std::same_as<std::remove_cvref_t<OnePart>, RequestFailure>) RequestFailure
        guardFailure(OnePart)
    const
    {
        RequestScopeRules::refuseOnePartFailure<OnePart>();
        return {};
    }

    // Latest wins: cancels the slot's task, silences every callback guarded for the slot so far
    // and answers the ticket of the slot's next task.
    RequestTicket renew(const QString& slot);
    // Cancels the slot's task and silences its callbacks.
    void cancel(const QString& slot) { renew(slot); }
    // Cancels every task and silences every callback guarded so far.
    void cancelAll();

    bool isRunning(const QString& slot) const;
    int runningCount() const;

private:
    friend class SingleSend;

    RequestTicket ticket() const;

    std::shared_ptr<RequestTicket::State> m_state;
};
