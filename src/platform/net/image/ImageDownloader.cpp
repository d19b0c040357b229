#include "platform/net/image/ImageDownloader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>

#include "platform/net/HttpSessionManager.h"
#include "platform/net/image/ImageCache.h"

Q_LOGGING_CATEGORY(lcImage, "mirelo.image", QtInfoMsg)

namespace {

// The format of the pictures the servers send, by their first bytes; empty for anything else,
// which the reader then recognises by itself.
QByteArray formatFromSignature(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}

// The size to decode a picture to for a view that shows it at `shown` pixels, once the picture
// stands upright: the smallest size of its own proportions that covers them, or, stretched over
// them, exactly them. Invalid when no size is asked, when the picture's size is unknown, or when
// it is no larger than that already (a picture is never enlarged).
QSize decodedSize(QImageReader& reader, QSize shown, ImageFit fit)
{
    const QSize own = reader.size();
    if (shown.isEmpty() || own.isEmpty())
        return {};
    // The reader scales before it turns a picture its orientation tag says lies on its side.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        shown.transpose();
    if (fit == ImageFit::Stretch)
        return own.width() <= shown.width() && own.height() <= shown.height() ? QSize() : shown;
    const double factor = std::max(double(shown.width()) / own.width(), double(shown.height()) / own.height());
    if (factor >= 1)
        return {};
    // Rounded up, so the side that just covers keeps its exact length despite rounding errors.
    const auto side = [factor](int length) { return std::max(1, int(std::ceil(length * factor - 1e-6))); };
    return QSize(side(own.width()), side(own.height()));
}

bool beyondLimit(const QSize& size) { return size.isValid() && qint64(size.width()) * size.height() > ImageDownloader::kMaximumPixels; }

// A decoded picture, or why there is none.
struct Decoded
{
    QImage image;
    QString error;
};

Decoded decodePicture(const QByteArray& data, const QSize& shown, ImageFit fit)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The format comes from the bytes; servers often label pictures wrongly. read() gives an
    // animation's first frame.
    QImageReader reader(&buffer);
    // Named, and only that one asked, when the first bytes tell: left to guess, or given a format
    // but still guessing, the reader loads every image plugin of the system (and their libraries)
    // to ask each whether it knows the bytes, even for a PNG it reads itself.
    if (const QByteArray format = formatFromSignature(data); !format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    // Judged by the header, before anything is allocated: scaled down, a JPEG claiming absurd
    // dimensions would still be decoded at an eighth of them, and Qt's own allocation limit only
    // looks at the scaled size.
    if (const QSize own = reader.size(); beyondLimit(own))
        return { {}, QStringLiteral("image of %1 x %2 pixels, beyond the limit").arg(own.width()).arg(own.height()) };
    reader.setAutoTransform(true);
    // A JPEG is then decoded at the smaller size directly; other formats are scaled once decoded.
    if (const QSize scaled = decodedSize(reader, shown, fit); scaled.isValid())
        reader.setScaledSize(scaled);
    const QImage image = reader.read();
    if (image.isNull())
        return { {}, QStringLiteral("undecodable image data") };
    // A format that tells its size only once read is judged by what it gave.
    if (beyondLimit(image.size()))
        return { {}, QStringLiteral("image of %1 x %2 pixels, beyond the limit").arg(image.width()).arg(image.height()) };
    return { image, {} };
}

} // namespace

ImageDownloader* ImageDownloader::shared()
{
    static QPointer<ImageDownloader> instance;
    if (!instance)
        instance = new ImageDownloader(ImageCache::shared(), nullptr, QCoreApplication::instance());
    return instance;
}

ImageDownloader::ImageDownloader(ImageCache* cache, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_cache(cache)
    , m_network(network ? network : new QNetworkAccessManager(this))
{
}

ImageDownloader::~ImageDownloader()
{
    for (const Fetch& fetch : std::as_const(m_fetches)) {
        if (fetch.reply) {
            fetch.reply->disconnect(this);
            fetch.reply->abort();
            fetch.reply->deleteLater();
        }
    }
}

bool ImageDownloader::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QImage ImageDownloader::decodeImage(const QByteArray& data, const QSize& shown, ImageFit fit) { return decodePicture(data, shown, fit).image; }

ImageDownloader::Ticket ImageDownloader::downloadImage(const QUrl& url, Completion completion, const QSize& shownPixels, ImageFit fit)
{
    const Ticket ticket = ++m_lastTicket;
    m_waiters.insert(ticket, Waiter{ url, std::move(completion), shownPixels, fit });
    if (!isFetchable(url)) {
        deliverLater(ticket, Result::failure(QStringLiteral("unsupported image address")));
        return ticket;
    }
    // Even a memory hit is answered from the run loop, so a caller never sees its completion run
    // inside its own call.
    QMetaObject::invokeMethod(
        this, [this, ticket] { begin(ticket); }, Qt::QueuedConnection);
    return ticket;
}

void ImageDownloader::cancel(Ticket ticket)
{
    const auto waiter = m_waiters.constFind(ticket);
    if (waiter == m_waiters.constEnd())
        return;
    const QString key = ImageCache::keyForUrl(waiter->url);
    m_waiters.erase(waiter);

    const auto fetch = m_fetches.find(key);
    if (fetch == m_fetches.end())
        return;
    fetch->waiters.removeOne(ticket);
    if (fetch->waiters.isEmpty()) {
        // Nobody wants it any more: free the connection for pictures still on screen.
        QPointer<QNetworkReply> reply = fetch->reply;
        m_fetches.erase(fetch);
        if (reply)
            reply->abort();
    }
}

void ImageDownloader::begin(Ticket ticket)
{
    const auto waiter = m_waiters.constFind(ticket);
    if (waiter == m_waiters.constEnd())
        return; // cancelled meanwhile
    const QUrl url = waiter->url;
    const QString key = ImageCache::keyForUrl(url);
    if (deliverFromCache(ticket, key, waiter->shownPixels, waiter->fit))
        return;

    const auto running = m_fetches.find(key);
    if (running != m_fetches.end()) {
        running->waiters.append(ticket);
        return;
    }
    m_fetches[key].waiters.append(ticket);
    startFetch(key, url);
}

bool ImageDownloader::deliverFromCache(Ticket ticket, const QString& key, const QSize& shownPixels, ImageFit fit)
{
    const QString shownKey = ImageCache::keyForShownSize(key, shownPixels, fit);
    QImage image = m_cache->imageFromMemory(shownKey);
    // The whole picture, already in memory, serves any size at no further cost.
    if (image.isNull() && shownKey != key)
        image = m_cache->imageFromMemory(key);
    if (image.isNull()) {
        const QByteArray data = m_cache->dataFromDisk(key);
        if (data.isEmpty())
            return false;
        image = decodeImage(data, shownPixels, fit);
        if (image.isNull()) {
            // A damaged file: forget it and download the picture again.
            m_cache->removeFromDisk(key);
            return false;
        }
        m_cache->storeImageInMemory(shownKey, image);
    }
    deliver(ticket, Result::success(image, true));
    return true;
}

void ImageDownloader::startFetch(const QString& key, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpSessionManager::userAgent());
    request.setRawHeader("Accept", "image/webp,image/*,*/*;q=0.8");
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_fetches[key].reply = reply;
    qCDebug(lcImage) << "GET image" << m_fetches.size() << "in flight";

    // The announced size is checked as soon as the head arrives: the progress signal is throttled
    // and may not come at all while a server holds the rest of the body back.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, key, reply] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid())
            watchSize(key, reply, 0, announced.toLongLong());
    });
    connect(
        reply, &QNetworkReply::downloadProgress, this, [this, key, reply](qint64 received, qint64 total) { watchSize(key, reply, received, total); });
    // Queued, so that an abort from cancel() is answered after cancel() has returned.
    connect(
        reply, &QNetworkReply::finished, this, [this, key, reply] { finishFetch(key, reply); }, Qt::QueuedConnection);
}

void ImageDownloader::watchSize(const QString& key, QNetworkReply* reply, qint64 received, qint64 total)
{
    if (received <= m_maximumBytes && total <= m_maximumBytes)
        return;
    const auto fetch = m_fetches.find(key);
    if (fetch != m_fetches.end() && fetch->reply == reply && !fetch->tooLarge) {
        fetch->tooLarge = true;
        reply->abort();
    }
}

void ImageDownloader::finishFetch(const QString& key, QNetworkReply* reply)
{
    reply->deleteLater();
    const auto found = m_fetches.find(key);
    if (found == m_fetches.end() || found->reply != reply)
        return; // cancelled; a later fetch of the same address may be under way
    const Fetch fetch = found.value();
    m_fetches.erase(found);

    QByteArray data;
    const QString failure = failureOf(reply, fetch.tooLarge, &data);
    QList<Result> results;
    if (failure.isEmpty()) {
        results = decodeForWaiters(key, data, fetch.waiters);
    } else {
        qCDebug(lcImage).noquote() << "image failed:" << failure;
        results.fill(Result::failure(failure), fetch.waiters.size());
    }
    for (qsizetype i = 0; i < fetch.waiters.size(); ++i)
        deliver(fetch.waiters.at(i), results.at(i));
}

QList<ImageDownloader::Result> ImageDownloader::decodeForWaiters(const QString& key, const QByteArray& data, const QList<Ticket>& waiters)
{
    // Each size asked for is decoded once, and the whole picture only when a waiter wants it
    // whole; the memory keeps what was decoded, the disk the bytes as they came.
    QHash<QString, Decoded> decoded; // by memory key
    QList<Result> results;
    for (Ticket ticket : waiters) {
        const Waiter waiter = m_waiters.value(ticket);
        const QString shownKey = ImageCache::keyForShownSize(key, waiter.shownPixels, waiter.fit);
        auto picture = decoded.constFind(shownKey);
        if (picture == decoded.constEnd()) {
            picture = decoded.insert(shownKey, decodePicture(data, waiter.shownPixels, waiter.fit));
            m_cache->storeImageInMemory(shownKey, picture->image);
        }
        results << (picture->image.isNull() ? Result::failure(picture->error) : Result::success(picture->image, false));
    }
    if (!results.isEmpty() && results.constFirst().succeeded())
        m_cache->storeDataOnDisk(key, data);
    else if (!results.isEmpty())
        qCDebug(lcImage).noquote() << results.constFirst().error;
    return results;
}

QString ImageDownloader::failureOf(QNetworkReply* reply, bool tooLarge, QByteArray* data) const
{
    if (tooLarge)
        return QStringLiteral("image larger than %1 bytes").arg(m_maximumBytes);
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    if (statusAttribute.isValid() && (status < 200 || status > 299))
        return QStringLiteral("HTTP status %1").arg(status);
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    *data = reply->readAll();
    return {};
}

void ImageDownloader::deliver(Ticket ticket, const Result& result)
{
    // Taken out first: the completion may start or cancel other downloads.
    const Waiter waiter = m_waiters.take(ticket);
    if (waiter.completion)
        waiter.completion(result);
}

void ImageDownloader::deliverLater(Ticket ticket, const Result& result)
{
    QMetaObject::invokeMethod(
        this, [this, ticket, result] { deliver(ticket, result); }, Qt::QueuedConnection);
}
