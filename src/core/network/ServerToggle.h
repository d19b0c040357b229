#pragma once

#include "core/network/ApiReply.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"

#include <QList>
#include <QString>

#include <functional>

// A switch the server keeps for the user: following a star or a user, collecting a trail, a news
// item or an activity, subscribing to a live room. Its requests name no direction: the server
// turns its state over on every request it takes, so the app knows the state only by counting the
// requests the server confirmed. Every toggle of the app goes through one of these, by one rule:
//
//   - One request per record at a time (a `SingleSend` of the record's key). A tap on a record
//     whose request is still running is ignored, so that a quick second tap never sends a request
//     whose direction the screen cannot know yet.
//   - Every confirmed reply (`isSuccess()`) turns over the record it was made for, once; a refused
//     reply, an expired session and a failure turn nothing.
//   - A holder that loads its records anew tells the toggle when it asks (`markReload`) and when
//     the loaded records replace those it held (`recordsReplaced`). The server answers in the
//     order it was asked, so the loaded records show every request sent before the load was
//     asked for, and none sent after: a reply to one of the first turns nothing any more, a reply
//     to one of the others turns the new record of the same key, and one of the others already
//     confirmed is turned again on the new record. Only the latest load may replace the records
//     (a `renew` slot sees to that).
//
// A record is named by a key: an id for a row of a list, an empty key for the one switch of a
// detail screen. The requests run in the holder's `RequestScope`, which must outlive the toggle
// (declare the toggle after the scope): nothing reaches a holder that is gone.
//
//     m_follow.toggle(star.starInfoId, NetworkManager::getRequestX(star.starInfoId),
//         { .turn = [this](const QString& id) { flip the row of id },
//           .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
//           .failed = { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { toast(); } } });
class ServerToggle
{
public:
    using Succeed = std::function<void(const ApiReply& reply)>;
    using Failed = RequestFailure;
    // The moment a reload was asked for; see `markReload`.
    using Mark = quint64;

    struct Handlers
    {
        // A confirmed reply: the record of the key turns over (with whatever counts hang on it).
        std::function<void(const QString& key)> turn;
        // Every reply, after `turn` where it ran, turned or not (a spinner ends, a refusal shows).
        std::function<void(const ApiReply& reply)> answered;
        // The request failed: the server's state is not known to have changed.
        RequestFailure failed;
    };

    explicit ServerToggle(RequestScope& requests)
        : m_sends(requests)
    {
    }
    ServerToggle(const ServerToggle&) = delete;
    ServerToggle& operator=(const ServerToggle&) = delete;

    // Sends the key's request unless one is running; answers whether it was sent. A spent request
    // is refused as `SingleSend::send` refuses it: `handlers.failed` ends what the tap began.
    bool toggle(const QString& key, SendRequest request, Handlers handlers);
    bool isRunning(const QString& key) const { return m_sends.isRunning(key); }
    bool isIdle() const { return m_sends.isIdle(); }

    // A reload of the records is asked for now; hand the mark to `recordsReplaced` with its rows.
    Mark markReload() const { return m_sent; }
    // The records of a reload marked at `mark` replace those held.
    void recordsReplaced(Mark mark);

private:
    // A confirmed request that the records held show only by its turn: a reload asked for before
    // it was sent brings records without it.
    struct Turned
    {
        Mark sent;
        QString key;
        std::function<void(const QString& key)> turn;
    };

    void answer(const QString& key, Mark sent, const Handlers& handlers, const ApiReply& reply);

    SingleSend m_sends;
    QList<Turned> m_turned;
    // Requests sent so far, and the first so many of them the loaded records show by themselves.
    Mark m_sent = 0;
    Mark m_shown = 0;
};
