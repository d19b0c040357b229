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
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, pass] {
        if (reply->bytesAvailable() > maxBytes)
            pass();
    });
}
