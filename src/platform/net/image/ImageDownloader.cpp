#include "platform/net/image/ImageDownloader.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LogText.h"
#include "platform/net/HttpSessionManager.h"
#include "platform/net/ReplySizeLimit.h"
#include "platform/net/image/GifScreen.h"
#include "platform/net/image/ImageCache.h"
#include "platform/net/image/JpegScans.h"
#include "platform/net/image/PictureFormat.h"
#include "platform/net/image/PictureMemory.h"
#include "platform/net/image/PngChunks.h"
#include "platform/net/image/StoppableBytes.h"

Q_LOGGING_CATEGORY(lcImage, "mirelo.image", QtInfoMsg)

namespace {

// The size to decode a picture to for a view that shows it at `shown` pixels, once the picture
// stands upright: the smallest size of its own proportions that covers them, or, stretched over
// them, exactly them. Invalid when no size is asked, when the picture's size is unknown, or when
// it is no larger than that already (a picture is never enlarged).
QSize decodedSize(QImageReader& reader, const QSize& own, QSize shown, ImageFit fit)
{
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

// The server a picture comes from, as Qt counts connections: its host and port.
QString serverOf(const QUrl& url)
{
    const int defaultPort = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return url.host() + QLatin1Char(':') + QString::number(url.port(defaultPort));
}

bool beyondLimit(const QSize& size) { return size.isValid() && qint64(size.width()) * size.height() > ImageDownloader::kMaximumPixels; }

qint64 pixelsOf(const QSize& size) { return qint64(size.width()) * size.height(); }

// The largest size a picture of `own` pixels is decoded to: whole when that stays within
// kMaximumDecodedPixels, else halved as often as it takes. Halving is what a JPEG decoder does
// for nothing, so it never holds more than this even for a moment.
QSize largestDecodable(const QSize& own)
{
    QSize size = own;
    int halvings = 0;
    while (pixelsOf(size) > ImageDownloader::kMaximumDecodedPixels) {
        ++halvings;
        const auto halved = [halvings](int length) { return (length + (1 << halvings) - 1) >> halvings; };
        size = QSize(halved(own.width()), halved(own.height()));
    }
    // Rounded down, so the decoder's own halving comes out no larger.
    return halvings == 0 ? own : QSize(std::max(1, own.width() >> halvings), std::max(1, own.height() >> halvings));
}

// The pool pictures are decoded on. It lives until the process ends and is never waited for: a
// decoder may hold the whole file from its first read and never read again, so a stop cannot
// always reach it, and a quitting application must not wait for it. Nothing a decode touches
// goes before it: each runs on its own copy of the bytes, and its result goes to a future nobody
// watches any more. An application that ends lets the idle threads go, without waiting for any
// decode still running, so that none is still ending when the process does.
QThreadPool* decodingPool()
{
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(ImageDownloader::kDecodingThreads);
        return threads;
    }();
    static bool farewell = false;
    if (!farewell && QCoreApplication::instance()) {
        farewell = true;
        qAddPostRoutine([] {
            farewell = false;
            pool->waitForDone(0);
        });
    }
    return pool;
}

// Cannot be decoded within the allocation limit at the widest pixels Qt reads to (eight bytes,
// 16-bit colour with alpha): a failure to decode such a picture is its size's, not its bytes'.
bool tooLargeToDecodeSurely(const QSize& own) { return own.isValid() && pixelsOf(own) > ImageDownloader::kMaximumDecodedPixels / 2; }

// The work decoding a JPEG takes, in blocks worked through: its blocks over all scans, and each
// restart at what it costs.
qint64 jpegWork(const JpegScans::Cost& cost) { return cost.blockScans + cost.restarts * ImageDownloader::kJpegRestartBlocks; }

// What a JPEG's headers say of the work decoding it takes, judged before any decoder sees it;
// empty when it may be decoded.
QString jpegRefusal(const JpegScans::Cost& cost)
{
    if (cost.scans > ImageDownloader::kMaximumJpegScans)
        return QStringLiteral("JPEG of more than %1 scans").arg(ImageDownloader::kMaximumJpegScans);
    if (cost.arithmetic)
        return QStringLiteral("arithmetic-coded JPEG");
    const qint64 work = jpegWork(cost);
    if (work > ImageDownloader::kMaximumJpegBlockScans)
        return QStringLiteral("JPEG of %1 block scans, beyond the limit").arg(work);
    return {};
}

// The size a JPEG decoder reads at when asked for `scaled`: the picture divided by the largest of
// 1, 2, 4 and 8 that leaves both sides at least as long, rounded up, as Qt's reader asks of
// libjpeg; the reader scales the rest of the way afterwards.
QSize jpegReadSize(const QSize& own, const QSize& scaled)
{
    const int fits = std::min(own.width() / std::max(1, scaled.width()), own.height() / std::max(1, scaled.height()));
    int denominator = 1;
    while (denominator < 8 && denominator * 2 <= fits)
        denominator *= 2;
    const auto divided = [denominator](int length) { return (length + denominator - 1) / denominator; };
    return QSize(divided(own.width()), divided(own.height()));
}

// How a reader holds the picture it reads: at how many bytes a pixel, and whether whole whatever
// size is asked.
struct ReaderHolds
{
    qint64 pixelBytes = 4;
    bool whole = false;
};

// Qt's PNG reader reads an interlaced picture whole, and scales it only once read; 16-bit colour
// it holds at eight bytes a pixel.
ReaderHolds pngReading(const PngChunks::Filtered& png) { return ReaderHolds{ png.bitDepth == 16 ? 8 : 4, png.interlaced }; }

// What a decode holds while it runs: its bytes, what its decoder keeps besides the picture (a
// JPEG's coefficients), the picture as the reader gives it and, when that is scaled afterwards,
// the scaled one at four bytes a pixel, and a copy of the picture as read, which smooth scaling
// makes first in the form it scales in.
qint64 decodingBytes(qint64 data, qint64 kept, const QSize& read, const QSize& result, qint64 pixelBytes)
{
    constexpr qint64 kScaledPixelBytes = 4;
    if (read == result)
        return data + kept + pixelBytes * pixelsOf(read);
    return data + kept + 2 * pixelBytes * pixelsOf(read) + kScaledPixelBytes * pixelsOf(result);
}

// Holds the one place of a long decode for as long as it lives.
class LongDecodePlace
{
public:
    LongDecodePlace() = default;
    LongDecodePlace(const LongDecodePlace&) = delete;
    LongDecodePlace& operator=(const LongDecodePlace&) = delete;
    ~LongDecodePlace()
    {
        if (m_held)
            m_held->store(0);
    }
    // Whether the place was free; it is then held.
    bool take(std::atomic<int>* places)
    {
        int none = 0;
        if (!places->compare_exchange_strong(none, 1))
            return false;
        m_held = places;
        return true;
    }

private:
    std::atomic<int>* m_held = nullptr;
};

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
    , m_memory(std::make_shared<PictureMemory>(kPictureMemoryBudget))
    , m_roomCheck(new QTimer(this))
{
    m_roomCheck->setSingleShot(true);
    connect(m_roomCheck, &QTimer::timeout, this, &ImageDownloader::startWaitingFetches);
    // Room is made on any thread; what waits for it is started here, on the main thread.
    m_memory->setGivenBack([this] { QMetaObject::invokeMethod(this, &ImageDownloader::startWaitingFetches, Qt::QueuedConnection); });
}

ImageDownloader::~ImageDownloader()
{
    m_memory->setGivenBack({});
    for (const Fetch& fetch : std::as_const(m_fetches)) {
        if (fetch.reply) {
            fetch.reply->disconnect(this);
            fetch.reply->abort();
            fetch.reply->deleteLater();
        }
    }
    // What has not begun never starts, and what runs stops at its decoder's next read, on its own
    // copy of the bytes; a decoder that reads no more runs to its end on a thread nobody waits
    // for. The watchers, children, go with this object, so nothing comes back.
    for (const Decode& decode : std::as_const(m_decodes)) {
        decode.control->stop = true;
        decode.watcher->future().cancel();
    }
}

bool ImageDownloader::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void ImageDownloader::setMemoryBudget(qint64 bytes)
{
    m_memory->setBudget(bytes);
    startWaitingFetches();
}

qint64 ImageDownloader::memoryBudget() const { return m_memory->budget(); }

qint64 ImageDownloader::memoryHeld() const { return m_memory->held(); }

qint64 ImageDownloader::hostShare() const { return std::max(m_maximumBytes, std::min(kDownloadsPerHost * m_maximumBytes, m_memory->budget() / 2)); }

QImage ImageDownloader::decodeImage(const QByteArray& data, const QSize& shown, ImageFit fit) { return decodePicture(data, shown, fit).image; }

ImageDownloader::Decoded ImageDownloader::decodePicture(const QByteArray& data, const QSize& shown, ImageFit fit, const std::atomic<bool>* stop,
    const Reading& reading, PictureMemory* memory, std::atomic<int>* longDecodes)
{
    // The format comes from the bytes; servers often label pictures wrongly.
    const QByteArray format = PictureFormat::of(data);
    if (format.isEmpty())
        return Decoded::refusal(QStringLiteral("not a JPEG, PNG, GIF or WebP picture"));
    qint64 decoderKeeps = 0;
    qint64 work = 0;
    if (format == "jpeg") {
        const JpegScans::Cost cost = JpegScans::cost(data, kMaximumJpegScans);
        if (const QString refusal = jpegRefusal(cost); !refusal.isEmpty())
            return Decoded::refusal(refusal);
        decoderKeeps = cost.coefficientBytes;
        work = jpegWork(cost);
    }
    // A PNG reaches the reader as the chunks of its picture alone.
    QByteArray bytes = data;
    ReaderHolds readsAs;
    if (format == "png") {
        PngChunks::Filtered filtered = PngChunks::pictureOnly(data);
        if (filtered.damaged)
            return { {}, QStringLiteral("undecodable image data"), false };
        if (filtered.refused())
            return Decoded::refusal(filtered.error);
        readsAs = pngReading(filtered);
        bytes = std::move(filtered.png);
    }

    StoppableBytes device(bytes, stop);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    // Judged by the header, before anything is allocated: scaled down, a JPEG claiming absurd
    // dimensions would still be decoded at an eighth of them, and Qt's own allocation limit only
    // looks at the scaled size. A GIF by its logical screen too, which its reader allocates whole
    // though it reports the first frame's size.
    QSize own = reader.size();
    if (format == "gif")
        own = own.expandedTo(GifScreen::of(data));
    if (beyondLimit(own))
        return Decoded::refusal(QStringLiteral("image of %1 x %2 pixels, beyond the limit").arg(own.width()).arg(own.height()));
    reader.setAutoTransform(true);
    // A JPEG is then decoded at the smaller size directly, a PNG row by row into it; other formats
    // are scaled once decoded.
    QSize scaled = decodedSize(reader, own, shown, fit);
    // A reader that cannot scale as it reads holds the whole picture first, whatever size is asked.
    const bool scalesAsItReads = reader.supportsOption(QImageIOHandler::ScaledSize) && !readsAs.whole;
    QSize held = scaled.isValid() && scalesAsItReads ? scaled : own;
    if (own.isValid() && pixelsOf(held) > pixelsOf(largestDecodable(own))) {
        // Too large to hold whole: read smaller, never refused (and fetched again) for its size.
        if (!scalesAsItReads)
            return Decoded::refusal(QStringLiteral("image of %1 x %2 pixels, too large to decode").arg(own.width()).arg(own.height()));
        scaled = largestDecodable(own);
        held = scaled;
    }
    const QSize read = format == "jpeg" && scaled.isValid() && own.isValid() ? jpegReadSize(own, scaled) : held;
    const qint64 needed = decodingBytes(data.size(), decoderKeeps, read, scaled.isValid() ? scaled : held, readsAs.pixelBytes);
    const qint64 budget = memory ? memory->budget() : kPictureMemoryBudget;
    if (needed > budget)
        return Decoded::refusal(QStringLiteral("image needing %1 MB to decode, beyond what pictures may hold").arg(needed >> 20));
    // A JPEG's decoder works through its blocks, at whatever size it writes them; any other reader
    // through every pixel of the picture.
    const bool takesLong = work > kLongDecodeJpegWork || pixelsOf(format == "jpeg" ? read : own) > kLongDecodePixels;
    LongDecodePlace longPlace;
    if (longDecodes && takesLong && !longPlace.take(longDecodes))
        return Decoded::deferral();
    if (memory && !memory->take(needed, stop))
        return { {}, QStringLiteral("image decoding stopped"), false };
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    const QImage image = reading ? reading(reader) : reader.read();
    if (memory)
        memory->give(needed);
    if (device.wasStopped())
        return { {}, QStringLiteral("image decoding stopped"), false };
    // Some pictures cannot be read at any size within the allocation limit (an interlaced or
    // 16-bit PNG is read whole before it is scaled): fetched again, they would only fail again.
    if (image.isNull() && tooLargeToDecodeSurely(own))
        return Decoded::refusal(QStringLiteral("image of %1 x %2 pixels, too large to decode").arg(own.width()).arg(own.height()));
    if (image.isNull())
        return { {}, QStringLiteral("undecodable image data"), false };
    // A format that tells its size only once read is judged by what it gave.
    if (beyondLimit(image.size()))
        return Decoded::refusal(QStringLiteral("image of %1 x %2 pixels, beyond the limit").arg(image.width()).arg(image.height()));
    return { image, {}, false };
}

ImageDownloader::Ticket ImageDownloader::downloadImage(const QUrl& url, Completion completion, const QSize& shownPixels, ImageFit fit, InView inView)
{
    const Ticket ticket = ++m_lastTicket;
    m_waiters.insert(ticket, Waiter{ url, std::move(completion), shownPixels, fit, std::move(inView) });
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
    if (fetch != m_fetches.end() && fetch->waiters.removeOne(ticket)) {
        if (fetch->waiters.isEmpty()) {
            // Nobody wants it any more: free the connection for pictures still on screen.
            QPointer<QNetworkReply> reply = fetch->reply;
            m_fetches.erase(fetch);
            m_waitingFetches.removeOne(key);
            if (reply)
                reply->abort();
        }
        return;
    }

    for (auto decode = m_decodes.begin(); decode != m_decodes.end(); ++decode) {
        if (!decode->waiters.removeOne(ticket))
            continue;
        // Nobody wants it any more: free the thread for pictures still on screen.
        if (decode->waiters.isEmpty())
            dropDecode(decode.key());
        return;
    }
}

void ImageDownloader::begin(Ticket ticket)
{
    const auto waiter = m_waiters.constFind(ticket);
    if (waiter == m_waiters.constEnd())
        return; // cancelled meanwhile
    const QString key = ImageCache::keyForUrl(waiter->url);
    const QString shownKey = ImageCache::keyForShownSize(key, waiter->shownPixels, waiter->fit);
    if (deliverFromMemory(ticket, key, shownKey))
        return;
    // Bytes such as are never decoded: the server would only send the same again.
    if (const QString refusal = m_cache->refusalFor(key); !refusal.isEmpty()) {
        deliver(ticket, Result::failure(refusal));
        return;
    }

    for (Decode& decode : m_decodes) {
        if (decode.shownKey == shownKey) {
            decode.waiters.append(ticket);
            return;
        }
    }
    if (const auto fetch = m_fetches.find(key); fetch != m_fetches.end()) {
        fetch->waiters.append(ticket);
        return;
    }
    // The bytes already at hand for another size, else those on the disk, read on the decoding
    // thread: a file that makes its reader wait never holds up the screen.
    for (const Decode& decode : std::as_const(m_decodes)) {
        if (decode.key == key && !(decode.fromCache && decode.data.isEmpty())) {
            startDecode(key, decode.data, decode.fromCache, { ticket });
            return;
        }
    }
    if (m_cache->isOnDisk(key)) {
        startDecode(key, {}, true, { ticket });
        return;
    }
    fetchFor(ticket);
}

bool ImageDownloader::deliverFromMemory(Ticket ticket, const QString& key, const QString& shownKey)
{
    QImage image = m_cache->imageFromMemory(shownKey);
    // The whole picture, already in memory, serves any size at no further cost.
    if (image.isNull() && shownKey != key)
        image = m_cache->imageFromMemory(key);
    if (image.isNull())
        return false;
    deliver(ticket, Result::success(image, true));
    return true;
}

void ImageDownloader::fetchFor(Ticket ticket)
{
    const QUrl url = m_waiters.value(ticket).url;
    const QString key = ImageCache::keyForUrl(url);
    const bool running = m_fetches.contains(key);
    m_fetches[key].waiters.append(ticket);
    if (running)
        return;
    // In line behind those already waiting for room, so that none waits for ever.
    m_fetches[key].url = url;
    m_fetches[key].host = serverOf(url);
    m_waitingFetches.append(key);
    startWaitingFetches();
}

bool ImageDownloader::anyInView(const QList<Ticket>& tickets) const
{
    for (Ticket ticket : tickets) {
        const auto waiter = m_waiters.constFind(ticket);
        if (waiter != m_waiters.constEnd() && (!waiter->inView || waiter->inView()))
            return true;
    }
    return false;
}

void ImageDownloader::startWaitingFetches()
{
    readOnHeldBack();
    const int perHost = int(std::max<qint64>(1, hostShare() / m_maximumBytes));
    const qint64 charge = ReplySizeLimit::footprint(0, m_maximumBytes);
    for (;;) {
        QHash<QString, int> inFlight; // by host
        for (const Fetch& fetch : std::as_const(m_fetches)) {
            if (fetch.charged)
                ++inFlight[fetch.host];
        }
        if (std::accumulate(inFlight.cbegin(), inFlight.cend(), 0) >= m_maximumFetches) {
            yieldSlowDownloads(inFlight, perHost);
            return;
        }
        // A host with its share in flight waits on itself. Of the others, a picture in view goes
        // first, then one from the host that holds least, then the first come.
        qsizetype best = -1;
        bool bestInView = false;
        qint64 bestHeld = 0;
        for (qsizetype at = 0; at < m_waitingFetches.size(); ++at) {
            const Fetch& fetch = *m_fetches.constFind(m_waitingFetches.at(at));
            if (inFlight.value(fetch.host) >= perHost)
                continue;
            const qint64 held = m_hostHeld.value(fetch.host);
            const bool inView = anyInView(fetch.waiters);
            if (best < 0 || (inView && !bestInView) || (inView == bestInView && held < bestHeld)) {
                best = at;
                bestInView = inView;
                bestHeld = held;
            }
        }
        if (best < 0)
            return;
        if (!leavesEveryFetchAnEnd({}, charge, ReplySizeLimit::footprint(m_maximumBytes, m_maximumBytes)) || !m_memory->tryTake(charge)) {
            makeRoom();
            return;
        }
        startFetch(m_waitingFetches.takeAt(best), charge);
    }
}

void ImageDownloader::yieldSlowDownloads(const QHash<QString, int>& inFlight, int perHost)
{
    // A place already given up goes to one of the pictures that wait.
    qsizetype yielding = 0;
    for (const Fetch& fetch : std::as_const(m_fetches))
        yielding += fetch.yielded && fetch.reply ? 1 : 0;
    const qint64 now = Clock::now();
    qint64 soonest = -1; // until a download now in its window may fall under the low speed
    for (qsizetype at = 0, wanting = 0; at < m_waitingFetches.size(); ++at) {
        const QString host = m_fetches.constFind(m_waitingFetches.at(at))->host;
        if (inFlight.value(host) >= perHost || wanting++ < yielding)
            continue;
        // Of another host's downloads under the low speed: one out of view first, then the one
        // that brought least.
        Fetch* slowest = nullptr;
        bool slowestInView = true;
        for (Fetch& fetch : m_fetches) {
            // One whose last bytes are in is not slow, whatever its window: it ends next.
            if (!fetch.reply || !fetch.reply->isRunning() || fetch.heldBack || fetch.yielded || fetch.host == host)
                continue;
            if (const qint64 within = kLowSpeedWindowMs - (now - fetch.lowSpeedSince); within > 0) {
                soonest = soonest < 0 ? within : std::min(soonest, within);
                continue;
            }
            const bool inView = anyInView(fetch.waiters);
            if (!slowest || (slowestInView && !inView)
                || (inView == slowestInView && fetch.received - fetch.receivedThen < slowest->received - slowest->receivedThen)) {
                slowest = &fetch;
                slowestInView = inView;
            }
        }
        if (!slowest)
            break;
        qCDebug(lcImage) << "a download under" << kLowSpeedBytesPerSecond << "bytes a second gives its place to another host's picture";
        slowest->yielded = true;
        // Its place comes free once its reply is gone, and what waits starts then.
        slowest->reply->abort();
    }
    if (soonest > 0 && !m_slotCheckDue) {
        m_slotCheckDue = true;
        Clock::singleShot(int(soonest), this, [this] {
            m_slotCheckDue = false;
            startWaitingFetches();
        });
    }
}

void ImageDownloader::noteMoved(Fetch& fetch, qint64 received)
{
    fetch.received = std::max(fetch.received, received);
    if (fetch.received - fetch.receivedThen >= kLowSpeedBytesPerSecond * kLowSpeedWindowMs / 1000) {
        fetch.lowSpeedSince = Clock::now();
        fetch.receivedThen = fetch.received;
    }
}

bool ImageDownloader::leavesEveryFetchAnEnd(const QString& key, qint64 extra, qint64 newcomerMost) const
{
    qint64 free = m_memory->budget() - m_memory->held() - extra;
    if (free < 0)
        return false;
    // What each still needs, and what it gives back at its end.
    std::vector<std::pair<qint64, qint64>> fetches;
    for (auto fetch = m_fetches.cbegin(); fetch != m_fetches.cend(); ++fetch) {
        if (!fetch->charged)
            continue;
        const qint64 holds = *fetch->charged + (fetch.key() == key ? extra : 0);
        fetches.emplace_back(std::max<qint64>(0, fetch->most - holds), holds);
    }
    if (key.isEmpty())
        fetches.emplace_back(std::max<qint64>(0, newcomerMost - extra), extra);
    std::sort(fetches.begin(), fetches.end());
    for (const auto& [needs, holds] : fetches) {
        if (needs > free)
            return false;
        free += holds;
    }
    return true;
}

bool ImageDownloader::admit(const QString& key, QNetworkReply* reply, qint64 wouldHold)
{
    const auto fetch = m_fetches.find(key);
    if (fetch == m_fetches.end() || fetch->reply != reply)
        return false; // no longer wanted: being aborted
    fetch->idle.start();
    noteMoved(*fetch, wouldHold);
    const qint64 extra = ReplySizeLimit::footprint(wouldHold, m_maximumBytes) - *fetch->charged;
    if (extra > 0) {
        if (!leavesEveryFetchAnEnd(key, extra) || !m_memory->tryGrow(extra)) {
            holdBack(*fetch, true);
            makeRoom();
            return false;
        }
        *fetch->charged += extra;
        m_hostHeld[fetch->host] += extra;
    }
    holdBack(*fetch, false);
    // Bytes came: the stall is counted afresh.
    if (fetch->stall)
        fetch->stall->start();
    return true;
}

void ImageDownloader::holdBack(Fetch& fetch, bool held)
{
    if (fetch.heldBack == held)
        return;
    fetch.heldBack = held;
    if (held) {
        fetch.heldBackSince = Clock::now();
        // Its server is not the one keeping the bytes back.
        if (fetch.stall)
            fetch.stall->stop();
    } else {
        fetch.heldBackMs += Clock::now() - fetch.heldBackSince;
        // Nor was it slow meanwhile: its speed is looked at afresh.
        fetch.lowSpeedSince = Clock::now();
        fetch.receivedThen = fetch.received;
    }
}

void ImageDownloader::makeRoom()
{
    // A download held back is waiting for room itself, not idle by its server's doing.
    Fetch* idlest = nullptr;
    for (Fetch& fetch : m_fetches) {
        if (fetch.reply && !fetch.heldBack && (!idlest || fetch.idle.elapsed() > idlest->idle.elapsed()))
            idlest = &fetch;
    }
    if (!idlest)
        return;
    const qint64 idleMs = idlest->idle.elapsed();
    if (idleMs < kIdleWhileOthersWaitMs) {
        m_roomCheck->start(int(kIdleWhileOthersWaitMs - idleMs));
        return;
    }
    qCDebug(lcImage) << "giving up a download idle for" << idleMs << "ms while pictures wait for room";
    idlest->givenUp = true;
    // Its room comes back once the reply is gone, and what waits starts then.
    idlest->reply->abort();
}

void ImageDownloader::readOnHeldBack()
{
    // Taken first: reading on may end a fetch, or hold it back again.
    QList<QPointer<QNetworkReply>> inView;
    QList<QPointer<QNetworkReply>> others;
    for (const Fetch& fetch : std::as_const(m_fetches)) {
        if (fetch.heldBack && fetch.reply)
            (anyInView(fetch.waiters) ? inView : others) << fetch.reply;
    }
    for (const QList<QPointer<QNetworkReply>>& replies : { inView, others }) {
        for (const QPointer<QNetworkReply>& reply : replies) {
            if (reply)
                ReplySizeLimit::readOn(reply);
        }
    }
}

void ImageDownloader::startFetch(const QString& key, qint64 charge)
{
    Fetch& fetch = m_fetches[key];
    QNetworkRequest request(fetch.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpSessionManager::userAgent());
    request.setRawHeader("Accept", "image/webp,image/*,*/*;q=0.8");
    QNetworkReply* reply = m_network->get(request);
    fetch.reply = reply;
    fetch.charged = std::make_shared<qint64>(charge);
    fetch.most = ReplySizeLimit::footprint(m_maximumBytes, m_maximumBytes);
    qCDebug(lcImage) << "GET image";

    // The room the reply holds is given back once the reply is gone, however it ends.
    m_hostHeld[fetch.host] += charge;
    connect(reply, &QObject::destroyed, this, [this, host = fetch.host, memory = m_memory, charged = fetch.charged] {
        if ((m_hostHeld[host] -= *charged) <= 0)
            m_hostHeld.remove(host);
        memory->give(*charged);
    });
    // Held to the limit on the announced length, before any of the body, and on every arrival:
    // the progress signal is throttled, and may not come at all while a server holds the body back.
    ReplySizeLimit::apply(
        reply, m_maximumBytes,
        [self = QPointer<ImageDownloader>(this), key, reply] {
            if (self)
                self->markTooLarge(key, reply);
        },
        [self = QPointer<ImageDownloader>(this), key, reply](qint64 wouldHold) { return self && self->admit(key, reply, wouldHold); });
    // A transfer that stalls: counted afresh at every arrival and on the headers, and not while
    // the fetch is held back for room.
    fetch.stall = new QTimer(reply);
    fetch.stall->setSingleShot(true);
    fetch.stall->setInterval(m_timeoutMs);
    connect(fetch.stall, &QTimer::timeout, this, [this, key, reply] {
        if (const auto fetch = m_fetches.find(key); fetch != m_fetches.end() && fetch->reply == reply)
            fetch->stalled = true;
        reply->abort();
    });
    fetch.stall->start();
    fetch.idle.start();
    fetch.lowSpeedSince = Clock::now();
    // The headers count as bytes come; a length they announce, the body not encoded, is all the
    // reply can come to hold.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, key, reply] {
        const auto fetch = m_fetches.find(key);
        if (fetch == m_fetches.end() || fetch->reply != reply)
            return;
        fetch->idle.start();
        if (fetch->stall && !fetch->heldBack)
            fetch->stall->start();
        if (const qint64 announced = ReplySizeLimit::announcedBodyLength(reply, m_maximumBytes); announced > 0)
            fetch->most = std::min(fetch->most, ReplySizeLimit::footprint(announced, m_maximumBytes));
    });
    // The stall starts again at every byte: a server that drips the picture a byte at a time is
    // given up all the same once the whole fetch has taken this long.
    Clock::singleShot(m_deadlineMs, reply, [self = QPointer<ImageDownloader>(this), key, reply] {
        if (self)
            self->passDeadline(key, reply);
    });
    // Queued, so that an abort from cancel() is answered after cancel() has returned.
    connect(
        reply, &QNetworkReply::finished, this, [this, key, reply] { finishFetch(key, reply); }, Qt::QueuedConnection);
}

void ImageDownloader::passDeadline(const QString& key, QNetworkReply* reply)
{
    if (!reply->isRunning())
        return;
    const auto fetch = m_fetches.find(key);
    if (fetch != m_fetches.end() && fetch->reply == reply) {
        // The time it was held back for room was not its server's: given once more, within one
        // more deadline.
        const qint64 owed = fetch->heldBackMs + (fetch->heldBack ? Clock::now() - fetch->heldBackSince : 0);
        if (owed > 0 && !fetch->deadlineExtended) {
            fetch->deadlineExtended = true;
            Clock::singleShot(int(std::min<qint64>(owed, m_deadlineMs)), reply, [self = QPointer<ImageDownloader>(this), key, reply] {
                if (self)
                    self->passDeadline(key, reply);
            });
            return;
        }
        fetch->overdue = true;
    }
    reply->abort();
}

void ImageDownloader::markTooLarge(const QString& key, QNetworkReply* reply)
{
    const auto fetch = m_fetches.find(key);
    if (fetch != m_fetches.end() && fetch->reply == reply)
        fetch->tooLarge = true;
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
    const QString failure = failureOf(reply, fetch, &data);
    if (!failure.isEmpty()) {
        qCDebug(lcImage).noquote() << "image failed:" << LogText::escaped(failure);
        // The server would only send as much again, or as slowly: asked again, it would hold the
        // room as long again. One held back for room at its deadline may not be so slow.
        if (fetch.tooLarge || fetch.stalled || (fetch.overdue && !fetch.heldBack))
            m_cache->rememberRefusal(key, failure);
        for (Ticket ticket : fetch.waiters)
            deliver(ticket, Result::failure(failure));
        return;
    }
    // One decode for each size asked for, and one of the whole picture only when a waiter wants
    // it whole; the memory keeps what was decoded, the disk the bytes as they came.
    QList<QList<Ticket>> bySize;
    QStringList sizes;
    for (Ticket ticket : fetch.waiters) {
        const Waiter waiter = m_waiters.value(ticket);
        const QString shownKey = ImageCache::keyForShownSize(key, waiter.shownPixels, waiter.fit);
        const qsizetype size = sizes.indexOf(shownKey);
        if (size < 0) {
            sizes << shownKey;
            bySize << QList<Ticket>{ ticket };
        } else {
            bySize[size] << ticket;
        }
    }
    for (const QList<Ticket>& waiters : std::as_const(bySize))
        startDecode(key, data, false, waiters);
}

void ImageDownloader::startDecode(const QString& key, const QByteArray& data, bool fromCache, const QList<Ticket>& waiters)
{
    const Waiter waiter = m_waiters.value(waiters.constFirst());
    const quint64 id = ++m_lastDecode;
    m_decodes.insert(id,
        Decode{ key, ImageCache::keyForShownSize(key, waiter.shownPixels, waiter.fit), serverOf(waiter.url), data, fromCache, waiters,
            watchDecode(id), std::make_shared<DecodeControl>() });
    submitWaitingDecodes();
    boundWaitingDecodes();
}

QFutureWatcher<ImageDownloader::Decoded>* ImageDownloader::watchDecode(quint64 id)
{
    auto* watcher = new QFutureWatcher<Decoded>(this);
    // The watcher lives on the main thread: its signal brings the picture back there, and tells
    // that the thread is free, whether or not anyone still waits.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id, watcher] {
        m_running.remove(id);
        watcher->deleteLater();
        finishDecode(id);
        submitWaitingDecodes();
    });
    return watcher;
}

void ImageDownloader::submitWaitingDecodes()
{
    while (m_running.size() < kDecodingThreads) {
        // A picture in view first, then one from the host with fewer decodes running, so that a
        // host whose pictures are slow to decode waits on itself; then the first come.
        quint64 best = 0;
        bool bestInView = false;
        qsizetype bestRunning = 0;
        for (auto decode = m_decodes.cbegin(); decode != m_decodes.cend(); ++decode) {
            // A long decode waits while another runs.
            if (decode->submitted || (decode->longDecode && m_longDecodes->load() > 0))
                continue;
            const bool inView = anyInView(decode->waiters);
            const qsizetype running = std::count(m_running.cbegin(), m_running.cend(), decode->host);
            if (best == 0 || (inView && !bestInView)
                || (inView == bestInView && (running < bestRunning || (running == bestRunning && decode.key() < best)))) {
                best = decode.key();
                bestInView = inView;
                bestRunning = running;
            }
        }
        if (best == 0)
            return;
        submit(best);
    }
}

void ImageDownloader::submit(quint64 id)
{
    Decode& decode = m_decodes[id];
    decode.submitted = true;
    m_running.insert(id, decode.host);
    const Waiter waiter = m_waiters.value(decode.waiters.constFirst());
    const bool fromDisk = decode.fromCache && decode.data.isEmpty();
    const ImageCache::DiskRead disk = fromDisk ? m_cache->diskReadFor(decode.key) : ImageCache::DiskRead{};
    decode.watcher->setFuture(QtConcurrent::run(decodingPool(),
        [data = decode.data, fromDisk, disk, maximumBytes = m_maximumBytes, shown = waiter.shownPixels, fit = waiter.fit, control = decode.control,
            reading = m_reading, memory = m_memory, longDecodes = m_longDecodes](QPromise<Decoded>& promise) {
            control->begun = true;
            if (promise.isCanceled() || control->stop)
                return;
            const QByteArray bytes = fromDisk ? ImageCache::read(disk, maximumBytes) : data;
            if (fromDisk && bytes.isEmpty()) {
                promise.addResult(Decoded{ {}, QStringLiteral("no picture on the disk"), false });
                return;
            }
            Decoded decoded = decodePicture(bytes, shown, fit, &control->stop, reading, memory.get(), longDecodes.get());
            if (decoded.deferred && fromDisk)
                decoded.bytes = bytes;
            promise.addResult(decoded);
        }));
}

void ImageDownloader::finishDecode(quint64 id)
{
    const auto found = m_decodes.find(id);
    if (found == m_decodes.end())
        return;
    const QFuture<Decoded> future = found->watcher->future();
    const Decoded picture = future.resultCount() > 0 ? future.result() : Decoded{ {}, QStringLiteral("image decoding cancelled") };
    if (picture.deferred) {
        // Back in line, to be handed over again once no long decode runs.
        found->longDecode = true;
        found->submitted = false;
        found->control->begun = false;
        if (!picture.bytes.isEmpty())
            found->data = picture.bytes;
        found->watcher = watchDecode(id);
        boundWaitingDecodes();
        return;
    }
    const Decode decode = found.value();
    m_decodes.erase(found);

    if (picture.image.isNull()) {
        qCDebug(lcImage).noquote() << LogText::escaped(picture.error);
        if (picture.refused)
            m_cache->rememberRefusal(decode.key, picture.error);
        if (decode.fromCache) {
            // A damaged file is forgotten and the picture downloaded again; one this version never
            // decodes is forgotten too, but the server would only send the same bytes again.
            m_cache->removeFromDisk(decode.key);
            for (Ticket ticket : decode.waiters) {
                if (picture.refused)
                    deliver(ticket, Result::failure(picture.error));
                else
                    fetchFor(ticket);
            }
            return;
        }
        for (Ticket ticket : decode.waiters)
            deliver(ticket, Result::failure(picture.error));
        return;
    }
    m_cache->storeImageInMemory(decode.shownKey, picture.image);
    // Once per download, by whichever of its sizes comes first.
    if (!decode.fromCache && !m_cache->isOnDisk(decode.key))
        m_cache->writeToDiskLater(decode.key, decode.data);
    for (Ticket ticket : decode.waiters)
        deliver(ticket, Result::success(picture.image, decode.fromCache));
}

void ImageDownloader::dropDecode(quint64 id)
{
    const auto found = m_decodes.find(id);
    if (found == m_decodes.end())
        return;
    const Decode decode = found.value();
    m_decodes.erase(found);
    decode.control->stop = true;
    // One on a thread tells when the thread is free; one never handed over has nothing to tell.
    if (decode.submitted)
        decode.watcher->future().cancel();
    else
        decode.watcher->deleteLater();
    // The download is kept for whoever asks again; the disk's next decode judges its bytes.
    if (!decode.fromCache && !m_cache->isOnDisk(decode.key))
        m_cache->writeToDiskLater(decode.key, decode.data);
}

void ImageDownloader::boundWaitingDecodes()
{
    for (;;) {
        int waiting = 0;
        qint64 bytes = 0;
        quint64 longest = 0;
        for (auto decode = m_decodes.cbegin(); decode != m_decodes.cend(); ++decode) {
            if (decode->control->begun)
                continue;
            ++waiting;
            bytes += decode->data.size();
            if (longest == 0 || decode.key() < longest)
                longest = decode.key();
        }
        if (waiting <= 1 || (waiting <= kMaximumWaitingDecodes && bytes <= kMaximumWaitingBytes))
            return;
        const QList<Ticket> waiters = m_decodes.value(longest).waiters;
        dropDecode(longest);
        // Later, so that no completion runs while a fetch hands its bytes to its decodes.
        for (Ticket ticket : waiters)
            deliverLater(ticket, Result::failure(QStringLiteral("too many images waiting to be decoded")));
    }
}

QString ImageDownloader::failureOf(QNetworkReply* reply, const Fetch& fetch, QByteArray* data) const
{
    if (fetch.tooLarge)
        return QStringLiteral("image larger than %1 bytes").arg(m_maximumBytes);
    if (fetch.overdue)
        return QStringLiteral("image download took longer than %1 s").arg(m_deadlineMs / 1000.0);
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    if (statusAttribute.isValid() && (status < 200 || status > 299))
        return QStringLiteral("HTTP status %1").arg(status);
    if (fetch.stalled)
        return QStringLiteral("image download stalled for %1 s").arg(m_timeoutMs / 1000.0);
    if (fetch.givenUp)
        return QStringLiteral("image download idle for %1 s while other pictures waited for room").arg(kIdleWhileOthersWaitMs / 1000.0);
    if (fetch.yielded)
        return QStringLiteral("image download under %1 bytes a second for %2 s while other pictures waited")
            .arg(kLowSpeedBytesPerSecond)
            .arg(kLowSpeedWindowMs / 1000.0);
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    *data = ReplySizeLimit::takeBody(reply);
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
