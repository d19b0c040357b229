// Pictures decode on threads of their own while the main thread goes on: what the views see before,
// during and after, with the decode held open by the tests' own picture format.
#include "HeldDecode.h"
#include "TestPictures.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/net/image/ImageCache.h"
#include "platform/net/ReplySizeLimit.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/ImageLoader.h"

#include <gtest/gtest.h>

namespace {

const QColor kPlaceholder(Qt::green);

struct Outcome
{
    int calls = 0;
    QThread* thread = nullptr;
    bool fromCache = false;
    QString error;

    ImageLoader::Completion recorder()
    {
        return [this](const QImage&, bool cached, const QString& message) {
            ++calls;
            thread = QThread::currentThread();
            fromCache = cached;
            error = message;
        };
    }
    // Generous: the rows' pictures are 16 MB each, downloaded, written to and read from the
    // disk, which a sanitized build on a loaded machine takes seconds over.
    bool waitForCall()
    {
        return waitUntil([this] { return calls > 0; }, HeldDecode::kPatienceMs);
    }
};

class ImageDecodeThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        ImageDownloader::shared()->setReading(HeldDecode::reading());
        HeldDecode::hold();
    }

    void TearDown() override
    {
        HeldDecode::letGo();
        EXPECT_TRUE(waitUntil([] { return HeldDecode::readsWaiting() == 0; }, HeldDecode::kPatienceMs));
        ImageDownloader::shared()->setReading({});
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    QUrl url(const QString& path) const { return QUrl(server.baseUrl() + path); }

    // Serves a held picture of the colour at the path.
    QUrl serveHeld(const QString& path, const QColor& color)
    {
        server.setReply(path, { .body = HeldDecode::file(color), .contentType = "image/png" });
        return url(path);
    }

    static bool decodesWaiting(int count)
    {
        return waitUntil([count] { return HeldDecode::readsWaiting() == count; }, HeldDecode::kPatienceMs);
    }

    // The picture's decode has stopped, nothing of it in memory, and its downloaded bytes are on
    // the disk for whoever asks again.
    static bool stoppedAndKept(const QUrl& address)
    {
        const QString key = ImageCache::keyForUrl(address);
        return waitUntil(
            [&key] {
                return HeldDecode::readsStopped() == 1 && HeldDecode::readsWaiting() == 0
                       && QFileInfo::exists(ImageCache::shared()->cachePathForKey(key)) && ImageCache::shared()->imageFromMemory(key).isNull();
            },
            HeldDecode::kPatienceMs);
    }

    TestServer server;
    const QImage placeholder = TestPictures::field(kPlaceholder);
};

struct SourceCase
{
    const char* name;
    bool onDisk;
};

class ImageDecodeThreadSourceTest : public ImageDecodeThreadTest, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(ImageDecodeThreadSourceTest, TheMainThreadGoesOnWhileAPictureDecodes)
{
    const QUrl address = url(QStringLiteral("img/held.pic"));
    if (GetParam().onDisk) {
        server.setReply(QStringLiteral("img/held.pic"), { .body = "gone", .status = 404 });
        ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(address), HeldDecode::file(Qt::red)));
    } else {
        serveHeld(QStringLiteral("img/held.pic"), Qt::red);
    }
    QLabel label;
    Outcome outcome;
    ImageLoader::setImageWithURL(&label, address, placeholder, outcome.recorder());

    ASSERT_TRUE(decodesWaiting(1));
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    EXPECT_EQ(HeldDecode::readsWaiting(), 1);
    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);

    HeldDecode::letGo();
    ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::red));
    EXPECT_EQ(outcome.thread, QThread::currentThread());
    EXPECT_FALSE(HeldDecode::readOnMainThread());
}

INSTANTIATE_TEST_SUITE_P(Sources, ImageDecodeThreadSourceTest,
    ::testing::Values(SourceCase{ "from the server", false }, SourceCase{ "from the disk cache", true }), RowNamed());

TEST_F(ImageDecodeThreadTest, AViewThatAsksAgainWhileItsPictureDecodesShowsOnlyTheLatest)
{
    const QUrl older = serveHeld(QStringLiteral("img/older.pic"), Qt::red);
    server.setReply(QStringLiteral("img/newer.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    QLabel label;
    Outcome olderOutcome;
    Outcome newerOutcome;
    ImageLoader::setImageWithURL(&label, older, placeholder, olderOutcome.recorder());
    ASSERT_TRUE(decodesWaiting(1));

    ImageLoader::setImageWithURL(&label, url(QStringLiteral("img/newer.png")), placeholder, newerOutcome.recorder());
    ASSERT_TRUE(newerOutcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::blue));

    // The older decode, no longer wanted, stops; its download is kept on the disk.
    ASSERT_TRUE(stoppedAndKept(older));
    ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::blue));
    EXPECT_EQ(olderOutcome.calls, 0);
}

TEST_F(ImageDecodeThreadTest, AViewGoneWhileItsPictureDecodesGetsNothing)
{
    const QUrl address = serveHeld(QStringLiteral("img/held.pic"), Qt::red);
    int applied = 0;
    Outcome outcome;
    auto doomed = std::make_unique<QLabel>();
    ImageLoader::load(
        doomed.get(), QStringLiteral("image"), address, placeholder, [&applied](const QImage&) { ++applied; }, outcome.recorder());
    ASSERT_TRUE(decodesWaiting(1));

    doomed.reset();
    ASSERT_TRUE(stoppedAndKept(address));
    ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    EXPECT_EQ(applied, 1); // the placeholder, inside load()
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(ImageDecodeThreadTest, ViewsAskingWhileAPictureDecodesShareItsDownloadAndEachSizeItsDecode)
{
    const QUrl address = serveHeld(QStringLiteral("img/held.pic"), Qt::red);
    QLabel first;
    QLabel sameSize;
    QObject smaller;
    Outcome outcomes[3];
    ImageLoader::setImageWithURL(&first, address, placeholder, outcomes[0].recorder());
    ASSERT_TRUE(decodesWaiting(1));

    ImageLoader::setImageWithURL(&sameSize, address, placeholder, outcomes[1].recorder());
    ImageLoader::load(&smaller, QStringLiteral("image"), address, placeholder, {}, outcomes[2].recorder(), QSizeF(4, 4));
    ASSERT_TRUE(decodesWaiting(2)) << "the smaller size is decoded from the bytes at hand, beside the whole picture";

    HeldDecode::letGo();
    for (Outcome& outcome : outcomes)
        ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(sameSize), QColor(Qt::red));
    EXPECT_EQ(HeldDecode::readsBegun(), 2);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/held.pic")), 1);
}

TEST_F(ImageDecodeThreadTest, APictureFromTheDiskNoLongerWantedBeforeItsTurnIsNotDecoded)
{
    // Every decoding thread busy with a picture from the server.
    QLabel busy[ImageDownloader::kDecodingThreads];
    for (int i = 0; i < ImageDownloader::kDecodingThreads; ++i)
        ImageLoader::setImageWithURL(&busy[i], serveHeld(QStringLiteral("img/busy-%1.pic").arg(i), Qt::red), placeholder);
    ASSERT_TRUE(decodesWaiting(ImageDownloader::kDecodingThreads));

    // A row scrolled past: its picture from the disk waits for a thread, then the row is reused.
    const QUrl passed = url(QStringLiteral("img/passed.pic"));
    ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(passed), HeldDecode::file(Qt::blue)));
    QLabel row;
    Outcome passedOutcome;
    ImageLoader::setImageWithURL(&row, passed, placeholder, passedOutcome.recorder());
    ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    ImageLoader::cancel(&row, QStringLiteral("image"));

    // A picture asked for after it, decoded once the threads are free, comes after its turn.
    HeldDecode::letGo();
    const QUrl later = serveHeld(QStringLiteral("img/later.pic"), Qt::yellow);
    Outcome laterOutcome;
    ImageLoader::setImageWithURL(&row, later, placeholder, laterOutcome.recorder());
    ASSERT_TRUE(laterOutcome.waitForCall());
    EXPECT_EQ(HeldDecode::readsBegun(), ImageDownloader::kDecodingThreads + 1);
    EXPECT_TRUE(ImageCache::shared()->imageFromMemory(ImageCache::keyForUrl(passed)).isNull());
    EXPECT_EQ(passedOutcome.calls, 0);
    EXPECT_EQ(ImageCache::shared()->diskCount(), ImageDownloader::kDecodingThreads + 2);
}

TEST_F(ImageDecodeThreadTest, ADownloaderGoneWhileItsPictureDecodesLeavesNothingBehind)
{
    const QUrl address = serveHeld(QStringLiteral("img/held.pic"), Qt::red);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("cache")));
    int calls = 0;
    auto downloader = std::make_unique<ImageDownloader>(&cache);
    downloader->setReading(HeldDecode::reading());
    downloader->downloadImage(address, [&calls](const ImageDownloader::Result&) { ++calls; });
    ASSERT_TRUE(decodesWaiting(1));

    downloader.reset();
    HeldDecode::letGo();
    ASSERT_TRUE(decodesWaiting(0));
    // Another download through the same pool and run loop, asked and answered after the decode.
    ImageDownloader next(&cache);
    next.setReading(HeldDecode::reading());
    bool nextDone = false;
    next.downloadImage(serveHeld(QStringLiteral("img/next.pic"), Qt::blue), [&nextDone](const ImageDownloader::Result&) { nextDone = true; });
    ASSERT_TRUE(waitUntil([&nextDone] { return nextDone; }, HeldDecode::kPatienceMs));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(cache.imageFromMemory(ImageCache::keyForUrl(address)).isNull());
    EXPECT_EQ(cache.diskCount(), 1);
}

TEST_F(ImageDecodeThreadTest, APictureNoLongerWantedWhileItDecodesStopsAndFreesItsThread)
{
    // Every decoding thread busy with a picture from the server, and a row's picture waiting.
    QLabel busy[ImageDownloader::kDecodingThreads];
    const QUrl passed = serveHeld(QStringLiteral("img/busy-0.pic"), Qt::red);
    ImageLoader::setImageWithURL(&busy[0], passed, placeholder);
    for (int i = 1; i < ImageDownloader::kDecodingThreads; ++i)
        ImageLoader::setImageWithURL(&busy[i], serveHeld(QStringLiteral("img/busy-%1.pic").arg(i), Qt::red), placeholder);
    ASSERT_TRUE(decodesWaiting(ImageDownloader::kDecodingThreads));
    server.setReply(QStringLiteral("img/next.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    QLabel next;
    Outcome nextOutcome;
    ImageLoader::setImageWithURL(&next, url(QStringLiteral("img/next.png")), placeholder, nextOutcome.recorder());

    // The first row is scrolled past: its decode stops, and the waiting picture takes the thread.
    ImageLoader::cancel(&busy[0], QStringLiteral("image"));
    ASSERT_TRUE(nextOutcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(next), QColor(Qt::blue));
    EXPECT_EQ(HeldDecode::readsStopped(), 1);
    EXPECT_EQ(HeldDecode::readsWaiting(), ImageDownloader::kDecodingThreads - 1);

    // Its download is kept: scrolled back, the row has its picture from the disk.
    HeldDecode::letGo();
    Outcome again;
    ImageLoader::setImageWithURL(&busy[0], passed, placeholder, again.recorder());
    ASSERT_TRUE(again.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(busy[0]), QColor(Qt::red));
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/busy-0.pic")), 1);
}

TEST_F(ImageDecodeThreadTest, BeyondTheDecodesThatMayWaitTheLongestWaitingFails)
{
    QLabel busy[ImageDownloader::kDecodingThreads];
    for (int i = 0; i < ImageDownloader::kDecodingThreads; ++i)
        ImageLoader::setImageWithURL(&busy[i], serveHeld(QStringLiteral("img/busy-%1.pic").arg(i), Qt::red), placeholder);
    ASSERT_TRUE(decodesWaiting(ImageDownloader::kDecodingThreads));

    // One row more than may wait, each with its picture on the disk.
    constexpr int kRows = ImageDownloader::kMaximumWaitingDecodes + 1;
    std::vector<std::unique_ptr<QLabel>> rows;
    std::vector<Outcome> outcomes(kRows);
    for (int i = 0; i < kRows; ++i) {
        const QUrl address = url(QStringLiteral("img/row-%1.pic").arg(i));
        ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(address), HeldDecode::file(Qt::blue)));
        rows.push_back(std::make_unique<QLabel>());
        ImageLoader::setImageWithURL(rows.back().get(), address, placeholder, outcomes[i].recorder());
    }
    ASSERT_TRUE(outcomes.front().waitForCall());
    EXPECT_TRUE(outcomes.front().error.contains(QLatin1String("waiting"))) << outcomes.front().error.toStdString();
    EXPECT_EQ(TestPictures::shownColor(*rows.front()), kPlaceholder);

    HeldDecode::letGo();
    for (int i = 1; i < kRows; ++i) {
        ASSERT_TRUE(outcomes[i].waitForCall());
        EXPECT_EQ(outcomes[i].calls, 1);
        EXPECT_EQ(TestPictures::shownColor(*rows[i]), QColor(Qt::blue)) << "row " << i;
    }
    EXPECT_EQ(outcomes.front().calls, 1);
}

TEST_F(ImageDecodeThreadTest, ADownloaderGoneStopsTheDecodesItRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("cache")));
    auto downloader = std::make_unique<ImageDownloader>(&cache);
    downloader->setReading(HeldDecode::reading());
    int calls = 0;
    downloader->downloadImage(serveHeld(QStringLiteral("img/held.pic"), Qt::red), [&calls](const ImageDownloader::Result&) { ++calls; });
    ASSERT_TRUE(decodesWaiting(1));

    // As when the application quits: a decoder that reads on stops at its next read, and its
    // thread is free at once, though the picture is still held.
    downloader.reset();
    ASSERT_TRUE(decodesWaiting(0));
    EXPECT_EQ(HeldDecode::readsStopped(), 1);
    EXPECT_TRUE(ImageCache::shared()->imageFromMemory(ImageCache::keyForUrl(url(QStringLiteral("img/held.pic")))).isNull());
    EXPECT_EQ(calls, 0);
}

// A decode stopped while it reads gives back the memory it took, as one that ends does.
TEST_F(ImageDecodeThreadTest, ADecodeStoppedWhileItReadsGivesItsMemoryBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("cache")));
    ImageDownloader downloader(&cache);
    downloader.setReading(HeldDecode::reading());
    const ImageDownloader::Ticket ticket = downloader.downloadImage(serveHeld(QStringLiteral("img/held.pic"), Qt::red), {});
    ASSERT_TRUE(decodesWaiting(1));
    // The download's room is given back; the decode's own is held while it reads.
    ASSERT_TRUE(waitUntil(
        [&] { return downloader.memoryHeld() > 0 && downloader.memoryHeld() < ImageDownloader::kDefaultMaximumBytes; }, HeldDecode::kPatienceMs));

    downloader.cancel(ticket);
    ASSERT_TRUE(waitUntil([] { return HeldDecode::readsStopped() == 1 && HeldDecode::readsWaiting() == 0; }, HeldDecode::kPatienceMs));
    EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() == 0; }, 60000)) << downloader.memoryHeld() << " bytes held";
}

// Which waiting decode a thread that comes free takes: one whose view is shown before those of
// views out of sight, and one from a host with no decode running before more of a host that has
// one, so that a host whose pictures are slow to decode waits on itself. Every thread is busy
// with a held picture of the test server's; the waiting pictures are on the disk.
class ImageDecodeOrderTest : public ImageDecodeThreadTest
{
protected:
    void SetUp() override
    {
        ImageDecodeThreadTest::SetUp();
        for (int i = 0; i < ImageDownloader::kDecodingThreads; ++i)
            ImageLoader::setImageWithURL(&busy[i], serveHeld(QStringLiteral("img/busy-%1.pic").arg(i), Qt::red), placeholder);
        ASSERT_TRUE(decodesWaiting(ImageDownloader::kDecodingThreads));
    }

    // Asks for the picture on the disk at the address into the label.
    void waitFor(QLabel& label, const QUrl& address, const QByteArray& bytes, Outcome* outcome = nullptr)
    {
        ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(address), bytes));
        ImageLoader::setImageWithURL(&label, address, placeholder, outcome ? outcome->recorder() : ImageLoader::Completion());
    }

    // One thread comes free, and the picture expected comes next: it is not held, so it shows at
    // once, where a held one taking the thread would keep it waiting.
    void freeAThreadAndExpect(Outcome& next, const QLabel& label)
    {
        ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
        ImageLoader::cancel(&busy[0], QStringLiteral("image"));
        ASSERT_TRUE(waitUntil([&next] { return next.calls > 0; }, 60000)) << "another picture took the thread";
        EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::blue));
        EXPECT_EQ(HeldDecode::readsStopped(), 1);
    }

    QLabel busy[ImageDownloader::kDecodingThreads];
};

TEST_F(ImageDecodeOrderTest, APictureInViewIsDecodedBeforeThoseOutOfSight)
{
    QLabel away[2];
    for (int i = 0; i < 2; ++i)
        waitFor(away[i], url(QStringLiteral("img/away-%1.pic").arg(i)), HeldDecode::file(Qt::red));
    QLabel shown;
    shown.show();
    Outcome outcome;
    waitFor(shown, url(QStringLiteral("img/shown.png")), TestPictures::encoded(Qt::blue), &outcome);
    freeAThreadAndExpect(outcome, shown);
}

TEST_F(ImageDecodeOrderTest, APictureOfAHostWithNoDecodeRunningComesBeforeMoreOfABusyHost)
{
    QLabel same[2];
    for (int i = 0; i < 2; ++i)
        waitFor(same[i], url(QStringLiteral("img/more-%1.pic").arg(i)), HeldDecode::file(Qt::red));
    QLabel other;
    Outcome outcome;
    waitFor(other, QUrl(QStringLiteral("http://127.0.0.3:9/other.png")), TestPictures::encoded(Qt::blue), &outcome);
    freeAThreadAndExpect(outcome, other);
}

} // namespace

namespace {

// What the decodes waiting for a thread hold together is bounded too: beyond
// kMaximumWaitingBytes the longest waiting fails, though fewer than kMaximumWaitingDecodes wait.
struct WaitingBytesCase
{
    const char* name;
    qint64 eachRow;
    bool oneFails;
};

class ImageDecodeWaitingBytesTest : public ImageDecodeThreadTest, public ::testing::WithParamInterface<WaitingBytesCase>
{
};

TEST_P(ImageDecodeWaitingBytesTest, TheLongestWaitingFailsOnlyBeyondTheBytesThatMayWait)
{
    QLabel busy[ImageDownloader::kDecodingThreads];
    for (int i = 0; i < ImageDownloader::kDecodingThreads; ++i)
        ImageLoader::setImageWithURL(&busy[i], serveHeld(QStringLiteral("img/busy-%1.pic").arg(i), Qt::red), placeholder);
    ASSERT_TRUE(decodesWaiting(ImageDownloader::kDecodingThreads));

    // Four rows, each a picture from the server padded after its end to a quarter of the bytes
    // (a picture on the disk holds nothing while it waits: it is read on its decoding thread).
    constexpr int kRows = 4;
    std::vector<std::unique_ptr<QLabel>> rows;
    std::vector<Outcome> outcomes(kRows);
    for (int i = 0; i < kRows; ++i) {
        QByteArray bytes = HeldDecode::file(Qt::blue);
        bytes.append(QByteArray(GetParam().eachRow - bytes.size(), '\0'));
        server.setReply(QStringLiteral("img/row-%1.pic").arg(i), { .body = bytes, .contentType = "image/png" });
        rows.push_back(std::make_unique<QLabel>());
        ImageLoader::setImageWithURL(rows.back().get(), url(QStringLiteral("img/row-%1.pic").arg(i)), placeholder, outcomes[i].recorder());
    }
    // Every download done (a download in flight holds at least the room it starts with, and the
    // decodes running hold a few bytes): all that waits for a thread is there.
    ASSERT_TRUE(waitUntil(
        [this] {
            return server.requestCount(QStringLiteral("img/row-3.pic")) == 1
                   && ImageDownloader::shared()->memoryHeld() < ReplySizeLimit::footprint(0, ImageDownloader::kDefaultMaximumBytes);
        },
        HeldDecode::kPatienceMs));
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    // Whichever download came first waited longest.
    std::vector<bool> failed(kRows, false);
    for (int i = 0; i < kRows; ++i) {
        failed[i] = outcomes[i].calls > 0;
        if (failed[i]) {
            EXPECT_TRUE(outcomes[i].error.contains(QLatin1String("waiting"))) << outcomes[i].error.toStdString();
        }
    }
    EXPECT_EQ(std::count(failed.begin(), failed.end(), true), GetParam().oneFails ? 1 : 0);

    HeldDecode::letGo();
    for (int i = 0; i < kRows; ++i) {
        if (failed[i]) {
            EXPECT_EQ(TestPictures::shownColor(*rows[i]), kPlaceholder) << "row " << i;
            continue;
        }
        ASSERT_TRUE(outcomes[i].waitForCall());
        EXPECT_EQ(TestPictures::shownColor(*rows[i]), QColor(Qt::blue)) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ImageDecodeWaitingBytesTest,
    ::testing::Values(WaitingBytesCase{ "exactly the bytes that may wait", ImageDownloader::kMaximumWaitingBytes / 4, false },
        WaitingBytesCase{ "a byte beyond", ImageDownloader::kMaximumWaitingBytes / 4 + 1, true }),
    RowNamed());

// A decoder that took the whole file at its first read never reads again, so no stop reaches it:
// the application, whose end waits for the thread pools it owns and for the global one, must not
// own the thread it runs on.
TEST_F(ImageDecodeThreadTest, ADecodeNoStopReachesHoldsNoThreadTheApplicationWaitsFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("cache")));
    auto downloader = std::make_unique<ImageDownloader>(&cache);
    downloader->setReading(HeldDecode::deafReading());
    int calls = 0;
    downloader->downloadImage(serveHeld(QStringLiteral("img/held.pic"), Qt::red), [&calls](const ImageDownloader::Result&) { ++calls; });
    ASSERT_TRUE(decodesWaiting(1));

    // As when the application quits.
    downloader.reset();
    ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    EXPECT_EQ(HeldDecode::readsWaiting(), 1) << "the decode runs on";
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    for (const QThreadPool* pool : QCoreApplication::instance()->findChildren<QThreadPool*>())
        EXPECT_EQ(pool->activeThreadCount(), 0);

    HeldDecode::letGo();
    ASSERT_TRUE(decodesWaiting(0));
    ASSERT_TRUE(waitForQueuedCalls(HeldDecode::kPatienceMs));
    EXPECT_EQ(calls, 0);
}

} // namespace
