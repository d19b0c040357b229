#include "platform/net/ReplySizeLimit.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const QString kHeldName = QStringLiteral("mirelo-reply-body");

// The body moved out of a reply on its arrivals, a child of the reply so that it goes with it.
class HeldBody : public QObject
{
public:
    explicit HeldBody(QNetworkReply* reply)
        : QObject(reply)
    {
        setObjectName(kHeldName);
    }
    QByteArray bytes;
};

HeldBody* heldBodyOf(const QNetworkReply* reply) { return static_cast<HeldBody*>(reply->findChild<QObject*>(kHeldName, Qt::FindDirectChildrenOnly)); }

} // namespace

void ReplySizeLimit::apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed)
{
    auto* held = new HeldBody(reply);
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
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, pass] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            pass();
    });
    // Qt's network thread reads ahead of the owner only as far as the reply's read buffer lets
    // it: the limit and one byte, less what has arrived. Unbounded, it reads on while the arrivals
    // it hands over wait in the event queue, and a chunked reply faster than the event loop piles
    // up hundreds of megabytes before the first of them is seen here. Bounded, the arrival that
    // passes the limit is the last one it reads. (The size must never become 0: that is no bound.)
    const auto limitReadAhead = [reply, held, maxBytes] {
        const qint64 room = maxBytes - held->bytes.size() - reply->bytesAvailable();
        reply->setReadBufferSize(std::clamp<qint64>(room, 0, std::numeric_limits<qint64>::max() - 1) + 1);
    };
    limitReadAhead();
    // Qt hands the size to its network thread only once the request has started, which for a
    // request with a body (a POST, an upload) is on the event loop's next turn: it is given again
    // then, after that start and before any of the answer.
    QMetaObject::invokeMethod(reply, limitReadAhead, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, held, maxBytes, pass, limitReadAhead] {
        if (held->bytes.size() + reply->bytesAvailable() > maxBytes) {
            pass();
            return;
        }
        // What is read out of the reply frees its read buffer, and Qt reads on only so far as the
        // buffer, narrowed first to the room left, allows. Left unread, the bytes would keep Qt
        // waiting: it may stop reading short of a full buffer.
        limitReadAhead();
        held->bytes += reply->readAll();
    });
}

qint64 ReplySizeLimit::heldBytes(const QNetworkReply* reply)
{
    const HeldBody* held = heldBodyOf(reply);
    return (held ? held->bytes.size() : 0) + reply->bytesAvailable();
}

QByteArray ReplySizeLimit::takeBody(QNetworkReply* reply)
{
    HeldBody* held = heldBodyOf(reply);
    if (!held)
        return reply->readAll();
    QByteArray body = std::exchange(held->bytes, {});
    body += reply->readAll();
    return body;
}
