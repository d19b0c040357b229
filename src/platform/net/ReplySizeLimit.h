#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <functional>

class QNetworkReply;

// Holds a reply that is read only once it has finished to a number of body bytes. The length the
// headers announce is checked as soon as they arrive, before any of the body, and the bytes
// received on every arrival: a server that announces too much, streams without end or trickles is
// given up at the first arrival that passes the limit. Qt's progress signal alone comes at most
// every tenth of a second, by which time megabytes more may have come in.
//
// What Qt reads ahead of the owner is held too (the reply's read buffer): its network thread hands
// over no more than the room left under the limit, and 64 KB at most, and stops taking bytes off
// the connection while it holds what it cannot hand over, however fast a server writes and
// however long the event loop is busy. So a reply, chunked or not, holds no more than the limit,
// twice that read-ahead and one arrival. To keep Qt reading under that bound, every arrival is
// moved out of the reply as it comes: the owner takes the body with `takeBody`, not from the
// reply.
//
// A value of this class is the limit of one reply and the body moved out of it, for an owner that
// keeps it beside the reply's other state and calls it from the reply's own signals (the API
// session, which thus spends no object and no queued call on a request). The static `apply` does
// all of that for an owner that keeps nothing: it hangs the limit on the reply as a child.
class ReplySizeLimit
{
public:
    explicit ReplySizeLimit(qint64 maxBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // Narrows Qt's read-ahead to the limit: once when the request is made and, for a request with
    // a body, again once it has started (Qt hands the size to its network thread only then).
    void start(QNetworkReply* reply) const;
    // On the reply's metaDataChanged: whether the length the headers announce passes the limit.
    bool announcedPasses(const QNetworkReply* reply) const;
    // On the reply's readyRead: moves the arrival out of the reply and narrows Qt's read-ahead to
    // the room left; false, taking nothing, when the arrival passes the limit.
    bool takeArrival(QNetworkReply* reply);
    // The body bytes the reply holds now: those moved out on arrivals and those still unread.
    qint64 held(const QNetworkReply* reply) const;
    // The whole body received, once the reply has finished.
    QByteArray takeAll(QNetworkReply* reply);
    qint64 maxBytes() const { return m_maxBytes; }
    // Lets go of the body held, a large one on a thread of the pool: giving back the memory of a
    // body at the limit takes the thread that does it a moment per megabyte, and the replies of a
    // list that reach the limit together end in one turn of the UI thread's loop. A reply limited
    // by `apply` lets go of its body as it goes.
    void letGo();

    // The most Qt's network thread reads ahead of the owner, whatever the room left: it holds
    // twice that at most (what it has handed over and what waits to be), however long the owner
    // is away. It is also what the owner's thread takes of each reply in one turn of its loop:
    // twenty replies flooding at once cost the turn a copy of a megabyte or so, not of tens.
    static constexpr qint64 kReadAheadBytes = 64 * 1024;
    // The body is held in pieces, each as large as what came before it within these bounds, and
    // joined once when it is taken.
    static constexpr qint64 kFirstPieceBytes = 64 * 1024;
    static constexpr qint64 kLargestPieceBytes = 4 * 1024 * 1024;

    // Asked before an arrival is taken, with the body bytes the reply would then hold; false leaves
    // the arrival with Qt, whose network thread then reads no further from the connection, until
    // the owner calls `readOn`.
    using Admit = std::function<bool(qint64 wouldHold)>;

    // What a reply holding `bodyBytes` of its body may take up at most, under a limit of
    // `maxBytes`: the pieces it is held in (each as large as what came before, within the room
    // left) and what Qt holds ahead of its owner.
    static qint64 footprint(qint64 bodyBytes, qint64 maxBytes);
    // The length of the body the reply's headers announce, within `maxBytes`; 0 when unknown, or
    // when the body is encoded (Qt hands over the decoded bytes, of another length).
    static qint64 announcedBodyLength(const QNetworkReply* reply, qint64 maxBytes);

    // From the reply's own signals, when the limit is passed: `passed` runs, then the reply is
    // aborted (its owner sees it finish with OperationCanceledError). A body that came in one piece
    // has nothing left to stop; `passed` still runs, so the owner can refuse it all the same.
    // With `admit`, each arrival within the limit is taken only once it is admitted.
    static void apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed, Admit admit = {});
    // For a reply limited by `apply`: takes what waits in it, asking `admit` again.
    static void readOn(QNetworkReply* reply);

    // For a reply limited by `apply`: the body bytes it holds now.
    static qint64 heldBytes(const QNetworkReply* reply);
    // For a reply limited by `apply`: the whole body received, once the reply has finished; the
    // reply of a request without a limit gives its own bytes.
    static QByteArray takeBody(QNetworkReply* reply);

private:
    void narrow(QNetworkReply* reply) const;

    qint64 m_maxBytes = 0;
    QList<QByteArray> m_held; // in pieces, filled in turn
    qint64 m_heldBytes = 0;
};
