#pragma once

#include "platform/net/image/ImageFit.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

class ImageCache;
class PictureMemory;
class QImageReader;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
template<typename T>
class QFutureWatcher;

// Fetches remote pictures: from the memory cache, else from the disk cache, else over HTTP, and
// decodes them. Only JPEG, PNG, GIF (its first frame) and WebP are decoded, told by their first
// bytes, never by the address or the content type; any other bytes (SVG, TIFF, ...) fail as no
// picture, without reaching a decoder.
//
// Only http and https addresses with a host are fetched; any other address (file:, data:, ftp:,
// relative, empty, unparseable) fails without touching the disk or the network, so a record from
// the server can never make the app read a local file.
//
// Everything held for pictures, every download in flight and every decode on a thread, whatever
// host or format, shares one memory budget (kPictureMemoryBudget, PictureMemory). A download
// holds room for what its reply holds (ReplySizeLimit::footprint): a little when it starts, more
// at each arrival before the arrival is taken. Where the room is not there, or giving it would
// leave some download under way unable to reach its end, the arrival is left with Qt, which then
// reads no further from the connection, until room is given back; a download so held back counts
// no stall, and its deadline waits for it once. So a slow or stalled server holds only the few
// bytes it sent, and a picture from another host starts at once. At most kMaximumFetches
// downloads are in flight, and no host has more than its share of them (hostShare()), so that a
// slow host's pictures wait on that host and never on the others; while every place is taken
// and another host's picture waits, a download that hardly moves gives its place up to it
// (kLowSpeedBytesPerSecond). A decode takes room for its bytes and what its decoder will
// allocate, judged from the headers (a reader that holds the whole picture whatever size is
// asked, as for an interlaced PNG, at that whole size), before it reads, and waits for it on its
// thread; one needing more than the whole budget is refused. In line, for room, and for a
// decoding thread, a picture in view comes before one that is not, and one from a host with less
// under way first; at most one decode that takes its thread long runs at once
// (kLongDecodeJpegWork), so that the other thread goes on with pictures that take it a moment.
// Every fetch ends by a deadline of its own, however its bytes trickle in. A reply stopped at the
// size limit, and a fetch that stalled or took past its deadline by its own doing, are
// remembered as refused.
//
// A caller that only shows the picture names the pixels it shows it on: the picture is then
// decoded to no more than covers them (its proportions kept, never enlarged), and kept in memory
// at that size, while the disk keeps the bytes as downloaded. Without a size, the picture comes
// whole, as a photo saved to the album needs it, as long as it stays within
// kMaximumDecodedPixels; a larger one comes halved as often as it takes, never refused for its
// size. A picture whose header claims more than kMaximumPixels is refused before any of its
// pixels is allocated, whatever size is asked: a file of a few hundred bytes may claim 30000 x
// 30000 pixels. So is a JPEG of more than kMaximumJpegScans scans or whose scans cost more than
// kMaximumJpegBlockScans, and an arithmetic-coded one, before it is decoded; a GIF is judged by
// its logical screen, which its reader allocates whole. A PNG reaches the reader cut down to the
// chunks of its picture (PngChunks): no text chunk is ever inflated. Bytes refused, and a
// picture that cannot be decoded at any size within the allocation limit, are remembered as
// refused (ImageCache) and neither fetched nor decoded again.
//
// Pictures are read from the disk cache and decoded on a pool of threads of their own, never on
// the main thread, which only starts the decode and takes the picture back: a large picture, or
// a file that would hold up its reader, costs the screen no frame. Requests for one address in flight at the same time share one HTTP
// request, and those for one size one decode. Every completion runs on the main thread after the
// call that started it has returned, exactly once, unless its ticket is cancelled first; a
// cancelled ticket's completion never runs. A download whose last waiter is cancelled is aborted;
// a decode whose last waiter is cancelled never starts, or stops at its decoder's next read, and
// downloaded bytes it was given are kept on the disk all the same. At most
// kMaximumWaitingDecodes decodes, holding kMaximumWaitingBytes, wait for a thread: beyond that
// the longest waiting fails. A downloader that goes stops its decodes, and the application quits
// without waiting for those whose decoder reads no more.
class ImageDownloader : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QImage image;  // null on failure
        QString error; // empty on success
        bool fromCache = false;

        bool succeeded() const { return !image.isNull(); }
        static Result success(const QImage& image, bool fromCache) { return Result{ image, QString(), fromCache }; }
        static Result failure(const QString& error) { return Result{ QImage(), error, false }; }
    };
    using Completion = std::function<void(const Result& result)>;
    // Whether the picture is in view now; asked on the main thread whenever a place in line or a
    // decoding thread is given. Null: always in view.
    using InView = std::function<bool()>;
    using Ticket = quint64; // never 0
    // The last step of a decode, on a decoding thread: reads the picture from a reader whose
    // format, size and limits are settled, its device the decode's stoppable bytes. Null:
    // QImageReader::read(). Tests put in one that holds a decode open while they watch.
    using Reading = std::function<QImage(QImageReader& reader)>;

    static constexpr int kDefaultTimeoutMs = 15000;
    // The longest a fetch may take in all, however its bytes trickle in: 20 MB in a minute is
    // 2.8 Mbit/s, and the pictures lists show are a few hundred kilobytes.
    static constexpr int kDefaultDeadlineMs = 60000;
    static constexpr qint64 kDefaultMaximumBytes = 20 * 1024 * 1024;
    // 8192 x 8192: well above the 48 megapixels of the largest photos phones take by default.
    static constexpr qint64 kMaximumPixels = 8192LL * 8192;
    // What one decoded picture may hold: Qt's allocation limit of 128 MB at four bytes a pixel,
    // about 33.5 megapixels.
    static constexpr qint64 kMaximumDecodedPixels = 128LL * 1024 * 1024 / 4;
    // Real encoders write about ten scans, a few dozen at most; each costs a pass over every block.
    static constexpr int kMaximumJpegScans = 100;
    // The blocks a JPEG decoder may work through, summed over the scans (each scan's blocks of the
    // components it codes): 64 times the 1,048,576 blocks of one component at 8192 x 8192. A
    // progressive photo of that size as encoders write it (ten scans) costs 8.4 million with the
    // usual colour subsampling and 14.7 million without; 100 scans of four full components cost
    // 419 million.
    static constexpr qint64 kMaximumJpegBlockScans = 64LL * 1024 * 1024;
    // What one restart costs, in blocks of the budget above: a decoder resets its state and looks
    // for the restart marker, which takes it as long as working through this many blocks. Real
    // encoders restart every row of units or not at all.
    static constexpr qint64 kJpegRestartBlocks = 16;
    // The memory all pictures in flight and being decoded hold together (PictureMemory): every
    // download at the most its reply may reach (kDefaultMaximumBytes), and every decode on a thread
    // its bytes, its decoder's own memory (a progressive JPEG keeps 128 bytes a block of every
    // component) and its pixels. A photo at the size limit as cameras write it, progressive with
    // the usual colour subsampling, decoded whole, needs at most 276 MiB; one of 48 megapixels
    // without subsampling about 340 MiB. A decode needing more than the whole budget is refused.
    static constexpr qint64 kPictureMemoryBudget = 384LL * 1024 * 1024;
    // Decodes waiting for a thread, and the bytes they hold together.
    static constexpr int kMaximumWaitingDecodes = 16;
    static constexpr qint64 kMaximumWaitingBytes = 64LL * 1024 * 1024;
    // Pictures decoded at once, by all downloaders together: a decode may hold a whole picture's
    // pixels for a moment before they are scaled, so more at once would multiply that memory, and
    // two keep one large picture from holding up all the others.
    static constexpr int kDecodingThreads = 2;
    // Downloads one host may have in flight at once: as many as Qt opens connections to one host.
    // A download beyond them would only wait in Qt's own line.
    static constexpr int kDownloadsPerHost = 6;
    // Downloads in flight at once, whatever their hosts: each holds a connection and, while its
    // server is slow, a few hundred kilobytes of room. A list shows a few dozen pictures.
    static constexpr int kMaximumFetches = 64;
    // While a picture waits for room, a download whose server has sent nothing for this long is
    // given up, its room given to the pictures that came: a server that sent much and stalled
    // would otherwise hold that room until its stall time-out.
    static constexpr int kIdleWhileOthersWaitMs = 3000;
    // While every place for a download is taken and a picture of another host waits for one, a
    // download that brought fewer than kLowSpeedBytesPerSecond a second over kLowSpeedWindowMs
    // gives its place up, as curl's low-speed limit ends a transfer: one byte at a time, or
    // nothing, holds no place another host's picture could use. The bar is far below any phone
    // link (GPRS brings a few kilobytes a second) and the window longer than a connection takes
    // to be made on a 3G one; and it is reached only with kMaximumFetches in flight, which pictures
    // from a few hosts never reach (kDownloadsPerHost each). A download so given up fails, and
    // its view keeps its placeholder, as for a picture that timed out; it is not remembered as
    // refused, so shown again it is fetched again.
    static constexpr qint64 kLowSpeedBytesPerSecond = 1024;
    static constexpr int kLowSpeedWindowMs = 2000;
    // A decode that holds its thread long: a JPEG of more work than this (about a quarter of a
    // second of a decoder's time), or a picture whose reader works through more pixels than
    // kLongDecodePixels. At most one such decode runs at once: the other thread goes on with
    // pictures that take it a moment, so that a normal picture waits behind no more than one slow
    // one, whatever many hosts send them.
    static constexpr qint64 kLongDecodeJpegWork = kMaximumJpegBlockScans / 8;
    static constexpr qint64 kLongDecodePixels = 4096LL * 4096;

    // On ImageCache::shared(), with a network session of its own; lives as long as the application.
    static ImageDownloader* shared();

    // `network` null: the downloader makes its own.
    explicit ImageDownloader(ImageCache* cache, QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~ImageDownloader() override;

    static bool isFetchable(const QUrl& url);
    // `shown` (pixels, optional): the size the picture is shown at. It is scaled down to the
    // smallest size of its own proportions that still covers it, or, stretched over it, to exactly
    // that size; never enlarged.
    // Null for bytes that are no picture of the four formats, for a picture (or a GIF's screen)
    // beyond kMaximumPixels, for a JPEG of more than kMaximumJpegScans scans, of more work than
    // kMaximumJpegBlockScans or coded arithmetically, and for a PNG PngChunks refuses. Runs on the calling thread, any
    // thread; the downloader runs it on its pool.
    static QImage decodeImage(const QByteArray& data, const QSize& shown = {}, ImageFit fit = ImageFit::Cover);

    Ticket downloadImage(
        const QUrl& url, Completion completion, const QSize& shownPixels = {}, ImageFit fit = ImageFit::Cover, InView inView = {});
    void cancel(Ticket ticket);

    ImageCache* cache() const { return m_cache; }

    // A transfer that stalls this long fails.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // A fetch that takes this long in all fails, however its bytes trickle in.
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }
    // A body announced or received beyond this size is aborted and fails, and the picture is
    // remembered as refused. For fetches started from now on.
    void setMaximumBytes(qint64 bytes) { m_maximumBytes = bytes; }
    // The memory all pictures in flight and being decoded may hold together.
    void setMemoryBudget(qint64 bytes);
    qint64 memoryBudget() const;
    // What the pictures hold of it now.
    qint64 memoryHeld() const;
    // The room one host's downloads may come to hold at the size limit: kDownloadsPerHost
    // downloads, and never more than half the budget; one download at least. A host has as many
    // downloads in flight as its share holds at the size limit.
    qint64 hostShare() const;
    // Downloads in flight at once; for fetches started from now on.
    void setMaximumFetches(int fetches) { m_maximumFetches = fetches; }
    // For decodes started from now on.
    void setReading(Reading reading) { m_reading = std::move(reading); }

private:
    struct Waiter
    {
        QUrl url;
        Completion completion;
        QSize shownPixels; // empty: the whole picture
        ImageFit fit = ImageFit::Cover;
        InView inView;
    };
    struct Fetch
    {
        QUrl url;
        QString host; // and port
        QPointer<QNetworkReply> reply; // null while it waits in line
        QList<Ticket> waiters;
        // The room held for the reply, given back when the reply goes; null while in line.
        std::shared_ptr<qint64> charged;
        qint64 most = 0; // the room the reply may come to hold
        QPointer<QTimer> stall; // runs while bytes are awaited, not while the fetch is held back
        bool heldBack = false; // an arrival waits for room
        qint64 heldBackSince = 0; // on the clock
        qint64 heldBackMs = 0; // time held back before that
        bool deadlineExtended = false;
        QElapsedTimer idle; // since its server last sent anything
        bool tooLarge = false;
        bool overdue = false; // past its deadline
        bool stalled = false;
        bool givenUp = false; // idle while other pictures waited for room
        bool yielded = false; // gave its place up to another host's picture, too slow
        qint64 received = 0; // body bytes so far
        // On the clock: the download has brought fewer than the low speed's bytes since then.
        qint64 lowSpeedSince = 0;
        qint64 receivedThen = 0;
    };
    // A picture, or why there is none.
    struct Decoded
    {
        QImage image;
        QString error;
        // The bytes are such as are never decoded: downloading them again would not help.
        bool refused = false;
        // A long decode while another runs: not decoded, to wait for its turn.
        bool deferred = false;
        QByteArray bytes = {}; // of a deferred decode, as read from the disk

        static Decoded refusal(const QString& error) { return Decoded{ QImage(), error, true }; }
        static Decoded deferral() { return Decoded{ QImage(), QString(), false, true }; }
    };
    // Shared by a decode and the thread that runs it.
    struct DecodeControl
    {
        std::atomic<bool> stop{ false };
        std::atomic<bool> begun{ false };
    };
    // One picture being decoded to one size on the pool, and who waits for it.
    struct Decode
    {
        QString key;      // of the picture
        QString shownKey; // of the picture at that size
        QString host;     // and port
        QByteArray data;        // empty while the bytes are still on the disk
        bool fromCache = false; // the bytes come from the disk
        QList<Ticket> waiters;
        QFutureWatcher<Decoded>* watcher = nullptr;
        std::shared_ptr<DecodeControl> control;
        bool submitted = false; // handed to the pool
        bool longDecode = false; // judged long, deferred once while another ran
    };

    // Runs on the pool's threads: touches nothing but its arguments.
    // Gives up at the decoder's next read once `stop` is set.
    // Takes what the decode holds from `memory` while it runs, waiting for room; without one, only
    // refuses a decode needing more than kPictureMemoryBudget. With `longDecodes`, a long decode
    // runs only when it finds none running (0), holding it at 1 meanwhile, and is deferred otherwise.
    static Decoded decodePicture(const QByteArray& data, const QSize& shown, ImageFit fit, const std::atomic<bool>* stop = nullptr,
        const Reading& reading = {}, PictureMemory* memory = nullptr, std::atomic<int>* longDecodes = nullptr);

    void begin(Ticket ticket);
    bool deliverFromMemory(Ticket ticket, const QString& key, const QString& shownKey);
    // Joins the download of the ticket's picture, or starts it.
    void fetchFor(Ticket ticket);
    // Reads on the fetches held back for room, then starts those waiting in line for as long as
    // there is room for them.
    void startWaitingFetches();
    void startFetch(const QString& key, qint64 charge);
    // Whether every download in flight could still reach its end, one after another, each taking
    // no more than the room free and what those before it gave back, were `extra` more taken for
    // the fetch of `key`, or, `key` empty, for a new one that may come to hold `newcomerMost`.
    bool leavesEveryFetchAnEnd(const QString& key, qint64 extra, qint64 newcomerMost = 0) const;
    // Before an arrival of the fetch's reply is taken: whether there is room for the reply to hold
    // `wouldHold` body bytes. Takes it if so, else holds the fetch back.
    bool admit(const QString& key, QNetworkReply* reply, qint64 wouldHold);
    void holdBack(Fetch& fetch, bool held);
    // A picture waits for room: gives up the download idle longest, if one has been idle for
    // kIdleWhileOthersWaitMs, else looks again once one may have been.
    void makeRoom();
    // Every place for a download is taken (`inFlight` by host): gives up, for each picture of
    // another host that could start, the download slowest under the low speed; else looks again
    // once one may be.
    void yieldSlowDownloads(const QHash<QString, int>& inFlight, int perHost);
    // An arrival: the low speed's window starts again once it has brought enough.
    static void noteMoved(Fetch& fetch, qint64 received);
    void readOnHeldBack();
    void passDeadline(const QString& key, QNetworkReply* reply);
    // The fetch's reply passed the size limit; it is being aborted.
    void markTooLarge(const QString& key, QNetworkReply* reply);
    void finishFetch(const QString& key, QNetworkReply* reply);
    QString failureOf(QNetworkReply* reply, const Fetch& fetch, QByteArray* data) const;
    // The waiters all ask for the same size. Bytes empty: read from the disk on the decoding thread.
    void startDecode(const QString& key, const QByteArray& data, bool fromCache, const QList<Ticket>& waiters);
    // What brings the decode's picture back to the main thread.
    QFutureWatcher<Decoded>* watchDecode(quint64 id);
    // Hands waiting decodes to the pool while fewer than kDecodingThreads of this downloader run.
    void submitWaitingDecodes();
    void submit(quint64 id);
    bool anyInView(const QList<Ticket>& tickets) const;
    void finishDecode(quint64 id);
    // Stops the decode, or keeps it from starting, without a word to its waiters; downloaded
    // bytes go to the disk undecoded.
    void dropDecode(quint64 id);
    // Fails the longest waiting decodes beyond the bounds on what waits.
    void boundWaitingDecodes();
    void deliver(Ticket ticket, const Result& result);
    void deliverLater(Ticket ticket, const Result& result);

    ImageCache* m_cache;
    QNetworkAccessManager* m_network;
    QHash<Ticket, Waiter> m_waiters;
    QHash<QString, Fetch> m_fetches; // by cache key
    QList<QString> m_waitingFetches;  // keys of fetches waiting for room, first come first
    QHash<QString, qint64> m_hostHeld; // room held by each host's (and port's) downloads
    std::shared_ptr<PictureMemory> m_memory;
    QHash<quint64, Decode> m_decodes;
    QHash<quint64, QString> m_running; // decodes on the pool's threads, by host, dropped ones too
    Ticket m_lastTicket = 0;
    quint64 m_lastDecode = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_deadlineMs = kDefaultDeadlineMs;
    qint64 m_maximumBytes = kDefaultMaximumBytes;
    int m_maximumFetches = kMaximumFetches;
    QTimer* m_roomCheck;
    bool m_slotCheckDue = false;
    Reading m_reading;
    // Long decodes of this downloader on a thread now: 0 or 1.
    std::shared_ptr<std::atomic<int>> m_longDecodes = std::make_shared<std::atomic<int>>(0);
};
