#include "platform/net/ReplySizeLimit.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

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
    ReplySizeLimit limit;
};

HeldLimit* heldLimitOf(const QNetworkReply* reply)
{
    return static_cast<HeldLimit*>(reply->findChild<QObject*>(kHeldName, Qt::FindDirectChildrenOnly));
}

// Reads what the reply holds straight onto the end of `body`: a reply at the size limit comes in
// thousands of arrivals, and a copy of each made first would touch as much memory again.
void takeInto(QByteArray& body, QNetworkReply* reply)
{
    const qint64 available = reply->bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype at = body.size();
    body.resize(at + available);
    const qint64 read = reply->read(body.data() + at, available);
    body.truncate(at + std::max<qint64>(read, 0));
}

} // namespace

void ReplySizeLimit::narrow(QNetworkReply* reply) const
{
    // Qt's network thread reads ahead of the owner only as far as the reply's read buffer lets
    // it: the room left under the limit, and 1 MB at most, and one byte. Unbounded, it reads on
    // while the arrivals it hands over wait in the event queue, and a chunked reply faster than
    // the event loop piles up hundreds of megabytes before the first of them is seen here. Bound
    // by the room alone, a loaded machine let it take a third more than the limit before the
    // narrowed size reached it. (The size must never become 0: that is no bound.)
    const qint64 room = m_maxBytes - m_held.size() - reply->bytesAvailable();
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
    if (m_held.size() + reply->bytesAvailable() > m_maxBytes)
        return false;
    // What is read out of the reply frees its read buffer, and Qt reads on only so far as the
    // buffer, narrowed first to the room left, allows. Left unread, the bytes would keep Qt
    // waiting: it may stop reading short of a full buffer.
    narrow(reply);
    takeInto(m_held, reply);
    return true;
}

qint64 ReplySizeLimit::held(const QNetworkReply* reply) const { return m_held.size() + reply->bytesAvailable(); }

QByteArray ReplySizeLimit::takeAll(QNetworkReply* reply)
{
    QByteArray body = std::exchange(m_held, {});
    takeInto(body, reply);
    return body;
}

void ReplySizeLimit::apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed)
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
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, held, pass] {
        if (!held->limit.takeArrival(reply))
            pass();
    });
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
