#pragma once

#include "core/network/ApiReply.h"
#include "core/network/CompileRule.h"
#include "core/network/ReadTask.h"
#include "core/network/RequestFailure.h"
#include "core/network/RequestScope.h"
#include "core/network/SendRequest.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

// A request that must reach the server once per tap: a message, a comment, a post, a sign-in, a
// reward claim, a switch. While the request of a key runs, another send of that key is ignored,
// so that a quick second tap sends nothing; the key is free again once its request has been
// answered, has failed or was cancelled. (A load, where only the latest request counts, renews a
// slot of the `RequestScope` instead.) This is the only way a send of the API client starts: its
// builders answer a `SendRequest`, which nothing else can start.
//
// The requests run in the holder's `RequestScope`, which must outlive this object (declare it
// after the scope): the callbacks are guarded by the scope, so nothing reaches a holder that is
// gone.
//
//     m_sends.send(u"comment"_s, NetworkManager::getRequestX(text),
//         [this, text](const ApiReply& reply) { ... },
//         { [this] { end the spinner }, [this](const HttpError&) { tell the user } });
class SingleSend
{
public:
    using Succeed = std::function<void(const ApiReply& reply)>;
    using Failed = RequestFailure;

    explicit SingleSend(RequestScope& requests)
        : m_requests(requests)
    {
    }
    SingleSend(const SingleSend&) = delete;
    SingleSend& operator=(const SingleSend&) = delete;

    // The sends that go on when the screen that asked for them has gone (the report of a payment,
    // of a share): their requests run to their end, and their callbacks must hold no screen.
    static SingleSend& detached();

    // Sends the key's request unless one is running; answers whether it was sent. `failed`
    // never sees a cancellation. A request already spent (moved from, or started once) is
    // refused, whether or not the key's request runs: nothing is sent, and `failed` ends what the
    // tap began with the kind Refused, after this call has returned, as every request ends.
    bool send(const QString& key, SendRequest request, Succeed succeed, Failed failed = {});
    // Sends the request whatever else runs: for the one send where every tap is a request of its
    // own (a flower per tap). Use `send` for everything else.
    void sendEach(SendRequest request, Succeed succeed, Failed failed = {});

    // A read has started already and is no send: it belongs to the screen's `RequestScope`, where
    // a reload renews it.
    template<typename... Rest>
    bool send(const QString&, const ReadTask&, Rest&&...)
    {
        static_assert(
            kRefusedByTheClientRules<Rest...>, "SingleSend starts sends only: keep a read in the screen's RequestScope (keep, or a renew slot)");
        return false;
    }
    template<typename... Rest>
    void sendEach(const ReadTask&, Rest&&...)
    {
        static_assert(
            kRefusedByTheClientRules<Rest...>, "SingleSend starts sends only: keep a read in the screen's RequestScope (keep, or a renew slot)");
    }
    // The holder no longer waits for the key's request: its task is cancelled, its callbacks stay
    // silent and the key is free. What the server has received stays received.
    void cancel(const QString& key);
    bool isRunning(const QString& key) const { return m_running->contains(key); }
    bool isIdle() const { return m_running->isEmpty(); }

    // What an input holds once `sent` has gone from it: the text typed after the tap stays. An
    // input that no longer begins with the text sent was edited meanwhile and keeps all it has.
    static QString textLeftAfterSending(const QString& input, const QString& sent);

private:
    struct Running
    {
        quint64 serial = 0;
        DataTask task;
    };
    using RunningKeys = QHash<QString, Running>;

    // Fails a spent request in the holder's scope, reporting nothing: see `send`.
    void refuse(Failed failed);
    // Starts the request in the holder's scope. `ending` runs first however the request ends and
    // answers whether its holder still waits for it.
    DataTask start(SendRequest request, std::function<bool()> ending, Succeed succeed, Failed failed);

    RequestScope& m_requests;
    // The running request of each key, by its serial: a late end of an earlier request of the
    // key frees nothing. Shared with the callbacks, which may end after this object is gone.
    std::shared_ptr<RunningKeys> m_running = std::make_shared<RunningKeys>();
    quint64 m_serial = 0;
};
