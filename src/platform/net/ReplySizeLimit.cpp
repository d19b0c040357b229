#include "platform/net/ReplySizeLimit.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

void ReplySizeLimit::apply(QNetworkReply* reply, qint64 maxBytes, std::function<void()> passed)
{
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
    // What Qt reads ahead of the reader is held to the limit and one byte too: without a bound its
    // network thread reads on while the arrivals it hands over wait in the event queue (a fast
    // chunked reply without a length piles up hundreds of megabytes before the first of them is
    // seen here). Bounded, it stops reading from the connection at one byte past the limit, and that
    // arrival passes it.
    reply->setReadBufferSize(maxBytes + 1);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, pass] {
        if (reply->bytesAvailable() > maxBytes)
            pass();
    });
}
