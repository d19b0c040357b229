#include "core/tools/ImageSizeProbe.h"

#include "core/tools/ImageHeaderSize.h"
#include "platform/net/ReplySizeLimit.h"
#include "platform/net/WebAddress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

void ImageSizeProbe::start(const QVariant& address, Completion completion)
{
    const QUrl url = probedUrl(address);
    if (!url.isValid()) {
        // Answer from the event loop all the same, so that callers see one behaviour.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [completion = std::move(completion)] {
                if (completion)
                    completion(QSize());
            },
            Qt::QueuedConnection);
        return;
    }
    auto* probe = new ImageSizeProbe(url, std::move(completion));
    probe->requestHeaderBytes();
}

QUrl ImageSizeProbe::probedUrl(const QVariant& address)
{
    QUrl url;
    if (address.typeId() == QMetaType::QUrl)
        url = address.toUrl();
    else if (address.typeId() == QMetaType::QString || address.typeId() == QMetaType::QByteArray)
        url = QUrl(address.toString(), QUrl::StrictMode);
    if (!WebAddress::isWebAddress(url))
        return {};
    return url;
}

ImageSizeProbe::ImageSizeProbe(const QUrl& url, Completion completion)
    // Parented to the application so that a probe still running at exit is cleaned up.
    : QObject(QCoreApplication::instance())
    , m_network(new QNetworkAccessManager(this))
    , m_url(url)
    , m_extension(QFileInfo(url.path()).suffix().toLower())
    , m_completion(std::move(completion))
{
}

QNetworkReply* ImageSizeProbe::get(const QByteArray& range)
{
    QNetworkRequest request(m_url);
    request.setTransferTimeout(kTimeoutMs);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    return m_network->get(request);
}

qint64 ImageSizeProbe::bytesAskedFor(const QByteArray& range)
{
    // "bytes=<first>-<last>", as ImageHeaderSize asks.
    const QList<QByteArray> bounds = range.mid(range.indexOf('=') + 1).split('-');
    if (bounds.size() != 2)
        return 0;
    return bounds.at(1).toLongLong() - bounds.at(0).toLongLong() + 1;
}

void ImageSizeProbe::requestHeaderBytes()
{
    const QByteArray range = ImageHeaderSize::rangeFor(m_extension);
    QNetworkReply* reply = get(range);
    // A server that ignores the range sends the whole file, or streams without end: an answer
    // longer than the range gives no size anyway, and the whole file is asked for next, within its
    // own limit.
    ReplySizeLimit::apply(reply, bytesAskedFor(range), {});
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QByteArray bytes = reply->error() == QNetworkReply::NoError ? ReplySizeLimit::takeBody(reply) : QByteArray();
        const QSize size = ImageHeaderSize::fromPartialBytes(m_extension, bytes);
        if (size.isEmpty())
            requestWholeFile();
        else
            finish(size);
    });
}

void ImageSizeProbe::requestWholeFile()
{
    QNetworkReply* reply = get({});
    ReplySizeLimit::apply(reply, kMaxWholeFileBytes, {});
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish(QSize());
            return;
        }
        finish(ImageHeaderSize::fromWholeFile(ReplySizeLimit::takeBody(reply)));
    });
}

void ImageSizeProbe::finish(QSize size)
{
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    deleteLater();
    if (completion)
        completion(size);
}
