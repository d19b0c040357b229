#include "platform/net/ReplySizeLimit.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

const QString kHeldName = QStringLiteral("mirelo-reply-body");

// The limit of a reply whose owner keeps nothing, a child of the reply so that it goes with it.
class HeldLimit : public QObject
{
public:
    HeldLimit(QNetworkReply* reply, qint64 maxBytes)
        : QObject(reply)
        , limit(maxBytes)
    {
        setObjectName(kHeldName);
    }
    ~HeldLimit() override { limit.letGo(); }
    ReplySizeLimit limit;
    // Takes what the reply holds, if it is admitted and within the limit.
    std::function<void()> arrive;
};

HeldLimit* heldLimitOf(const QNetworkReply* reply)
{
    return static_cast<HeldLimit*>(reply->findChild<QObject*>(kHeldName, Qt::FindDirectChildrenOnly));
}

// Reads up to `bytes` of what the reply holds onto the end of `piece`, within its capacity; what
// was read.
qint64 readOnto(QByteArray& piece, QNetworkReply* reply, qint64 bytes)
{
    const qsizetype at = piece.size();
    piece.resize(at + bytes);
    const qint64 read = std::max<qint64>(reply->read(piece.data() + at, bytes), 0);
    piece.truncate(at + read);
    return read;
}

} // namespace

qint64 ReplySizeLimit::announcedBodyLength(const QNetworkReply* reply, qint64 maxBytes)
{
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (!known || announced <= 0 || announced > maxBytes || reply->hasRawHeader("Content-Encoding"))
        return 0;
    return announced;
}

namespace {

// Reads what the reply holds onto the end of the body, `held` bytes so far, kept in pieces: a
// reply at the size limit comes in thousands of arrivals, and one block grown to hold them all
// would be copied whole at each growth, megabytes at a time on the thread that reads, for every
// reply at once. A body whose length is announced is held in one piece of that length, whose
// pages are touched only as the bytes come, and taken whole without a copy. Any other is held in
// pieces each made as large as what is held already (between kFirstPieceBytes and
// kLargestPieceBytes), never much larger than the room left under `maxBytes`, and filled to the
// brim, so every byte is copied once and a reply at the limit is held in a few blocks. The bytes
// taken.
qint64 takeInto(QList<QByteArray>& pieces, qint64 held, qint64 maxBytes, QNetworkReply* reply)
{
    qint64 taken = 0;
    while (reply->bytesAvailable() > 0) {
        if (pieces.isEmpty() || pieces.constLast().size() == pieces.constLast().capacity()) {
            qint64 size = std::clamp(held + taken, ReplySizeLimit::kFirstPieceBytes, ReplySizeLimit::kLargestPieceBytes);
            qint64 room = std::max(maxBytes - held - taken, ReplySizeLimit::kFirstPieceBytes);
            if (const qint64 announced = ReplySizeLimit::announcedBodyLength(reply, maxBytes); pieces.isEmpty() && held + taken == 0 && announced > 0)
                size = room = announced;
            pieces.append(QByteArray());
            pieces.last().reserve(std::min(size, room));
        }
        QByteArray& last = pieces.last();
        const qint64 read = readOnto(last, reply, std::min(reply->bytesAvailable(), last.capacity() - last.size()));
        if (read == 0)
            break;
        taken += read;
    }
    return taken;
}

// The pieces as one block, each let go as soon as it is copied.
QByteArray joined(QList<QByteArray> pieces)
{
    if (pieces.size() == 1)
        return pieces.takeFirst();
    qsizetype total = 0;
    for (const QByteArray& piece : std::as_const(pieces))
        total += piece.size();
    QByteArray body;
    body.reserve(total);
    for (QByteArray& piece : pieces) {
        body.append(piece);
        piece = QByteArray();
    }
    return body;
}

} // namespace

void ReplySizeLimit::narrow(QNetworkReply* reply) const
{
    // Qt's network thread reads ahead of the owner only as far as the reply's read buffer lets
    // it: the room left under the limit, and kReadAheadBytes at most, and one byte. Unbounded, it
    // reads on while the arrivals it hands over wait in the event queue, and a chunked reply
    // faster than the event loop piles up hundreds of megabytes before the first of them is seen
    // here. Bound by the room alone, a loaded machine let it take a third more than the limit
    // before the narrowed size reached it. (The size must never become 0: that is no bound.)
    const qint64 room = m_maxBytes - m_heldBytes - reply->bytesAvailable();
    reply->setReadBufferSize(std::clamp<qint64>(room, 0, kReadAheadBytes) + 1);
}

void ReplySizeLimit::start(QNetworkReply* reply) const { narrow(reply); }

bool ReplySizeLimit::announcedPasses(const QNetworkReply* reply) const
{
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && announced > m_maxBytes;
}

bool ReplySizeLimit::takeArrival(QNetworkReply* reply)
{
    if (m_heldBytes + reply->bytesAvailable() > m_maxBytes)
        return false;
    // What is read out of the reply frees its read buffer, and Qt reads on only so far as the
    // buffer, narrowed first to the room left, allows. Left unread, the bytes would keep Qt
    // waiting: it may stop reading short of a full buffer.
    narrow(reply);
    m_heldBytes += takeInto(m_held, m_heldBytes, m_maxBytes, reply);
    return true;
}

qint64 ReplySizeLimit::held(const QNetworkReply* reply) const { return m_heldBytes + reply->bytesAvailable(); }

QByteArray ReplySizeLimit::takeAll(QNetworkReply* reply)
{
    QList<QByteArray> pieces = std::exchange(m_held, {});
    takeInto(pieces, std::exchange(m_heldBytes, 0), m_maxBytes, reply);
    return joined(std::move(pieces));
}

void ReplySizeLimit::letGo()
{
    QList<QByteArray> pieces = std::exchange(m_held, {});
    if (std::exchange(m_heldBytes, 0) < kLargestPieceBytes)
        return;
    QThreadPool::globalInstance()->start([pieces = std::move(pieces)]() mutable { pieces.clear(); });
}

qint64 ReplySizeLimit::footprint(qint64 bodyBytes, qint64 maxBytes)
{
    // Qt's reply buffer and what its network thread has read for it, each at most the read-ahead
    // and a byte, and the room a piece may be reserved beyond the limit (kFirstPieceBytes at
    // least).
    constexpr qint64 kAhead = 2 * (kReadAheadBytes + 1) + kFirstPieceBytes;
    return std::min(bodyBytes + std::min(bodyBytes, kLargestPieceBytes), maxBytes) + kAhead;
}

void ReplySizeLimit::apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed, Admit admit)
{
    auto* held = new HeldLimit(reply, maxBytes);
    auto done = std::make_shared<bool>(false);
    const auto pass = [reply, done, passed = std::move(passed)] {
        if (*done)
            return;
        *done = true;
        if (passed)
            passed();
        if (reply->isRunning())
            reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, held, pass] {
        if (held->limit.announcedPasses(reply))
            pass();
    });
    held->limit.start(reply);
    // Qt hands the size to its network thread only once the request has started, which for a
    // request with a body (a POST, an upload) is on the event loop's next turn: it is given again
    // then, after that start and before any of the answer.
    QMetaObject::invokeMethod(
        reply, [reply, held] { held->limit.start(reply); }, Qt::QueuedConnection);
    held->arrive = [reply, held, pass, admit = std::move(admit)] {
        const qint64 wouldHold = held->limit.held(reply);
        if (wouldHold > held->limit.maxBytes()) {
            pass();
            return;
        }
        if (!admit || admit(wouldHold))
            held->limit.takeArrival(reply);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [held] { held->arrive(); });
}

void ReplySizeLimit::readOn(QNetworkReply* reply)
{
    if (HeldLimit* held = heldLimitOf(reply); held && held->arrive && reply->bytesAvailable() > 0)
        held->arrive();
}

qint64 ReplySizeLimit::heldBytes(const QNetworkReply* reply)
{
    const HeldLimit* held = heldLimitOf(reply);
    return held ? held->limit.held(reply) : reply->bytesAvailable();
}

QByteArray ReplySizeLimit::takeBody(QNetworkReply* reply)
{
    HeldLimit* held = heldLimitOf(reply);
    return held ? held->limit.takeAll(reply) : reply->readAll();
}
