// Pictures decode on threads of their own while the main thread goes on: what the views see before,
// during and after, with the decode held open by the tests' own picture format.
#include "HeldPictureFormat.h"
#include "TestPictures.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/ImageLoader.h"

#include <gtest/gtest.h>

namespace {

const QColor kPlaceholder(Qt::green);

struct Outcome
{
    int calls = 0;
    QThread* thread = nullptr;

    ImageLoader::Completion recorder()
    {
        return [this](const QImage&, bool, const QString&) {
            ++calls;
            thread = QThread::currentThread();
        };
    }
    bool waitForCall()
    {
        return waitUntil([this] { return calls > 0; });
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
        HeldPictureFormat::hold();
    }

    void TearDown() override
    {
        HeldPictureFormat::letGo();
        EXPECT_TRUE(waitUntil([] { return HeldPictureFormat::readsWaiting() == 0; }));
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    QUrl url(const QString& path) const { return QUrl(server.baseUrl() + path); }

    // Serves a held picture of the colour at the path.
    QUrl serveHeld(const QString& path, const QColor& color)
    {
        server.setReply(path, { .body = HeldPictureFormat::file(color), .contentType = "image/png" });
        return url(path);
    }

    static bool decodesWaiting(int count)
    {
        return waitUntil([count] { return HeldPictureFormat::readsWaiting() == count; });
    }

    // The picture's decode has ended and been taken back on the main thread.
    static bool decodedIntoMemory(const QUrl& address)
    {
        return waitUntil([&address] { return !ImageCache::shared()->imageFromMemory(ImageCache::keyForUrl(address)).isNull(); });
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
        ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(address), HeldPictureFormat::file(Qt::red)));
    } else {
        serveHeld(QStringLiteral("img/held.pic"), Qt::red);
    }
    QLabel label;
    Outcome outcome;
    ImageLoader::setImageWithURL(&label, address, placeholder, outcome.recorder());

    ASSERT_TRUE(decodesWaiting(1));
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(HeldPictureFormat::readsWaiting(), 1);
    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);

    HeldPictureFormat::letGo();
    ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::red));
    EXPECT_EQ(outcome.thread, QThread::currentThread());
    EXPECT_FALSE(HeldPictureFormat::readOnMainThread());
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

    HeldPictureFormat::letGo();
    ASSERT_TRUE(decodedIntoMemory(older));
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
    HeldPictureFormat::letGo();
    ASSERT_TRUE(decodedIntoMemory(address));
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

    HeldPictureFormat::letGo();
    for (Outcome& outcome : outcomes)
        ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(sameSize), QColor(Qt::red));
    EXPECT_EQ(HeldPictureFormat::readsBegun(), 2);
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
    ASSERT_TRUE(ImageCache::shared()->storeDataOnDisk(ImageCache::keyForUrl(passed), HeldPictureFormat::file(Qt::blue)));
    QLabel row;
    Outcome passedOutcome;
    ImageLoader::setImageWithURL(&row, passed, placeholder, passedOutcome.recorder());
    ASSERT_TRUE(waitForQueuedCalls());
    ImageLoader::cancel(&row, QStringLiteral("image"));

    // A picture asked for after it, decoded once the threads are free, comes after its turn.
    HeldPictureFormat::letGo();
    const QUrl later = serveHeld(QStringLiteral("img/later.pic"), Qt::yellow);
    Outcome laterOutcome;
    ImageLoader::setImageWithURL(&row, later, placeholder, laterOutcome.recorder());
    ASSERT_TRUE(laterOutcome.waitForCall());
    EXPECT_EQ(HeldPictureFormat::readsBegun(), ImageDownloader::kDecodingThreads + 1);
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
    downloader->downloadImage(address, [&calls](const ImageDownloader::Result&) { ++calls; });
    ASSERT_TRUE(decodesWaiting(1));

    downloader.reset();
    HeldPictureFormat::letGo();
    ASSERT_TRUE(decodesWaiting(0));
    // Another download through the same pool and run loop, asked and answered after the decode.
    ImageDownloader next(&cache);
    bool nextDone = false;
    next.downloadImage(serveHeld(QStringLiteral("img/next.pic"), Qt::blue), [&nextDone](const ImageDownloader::Result&) { nextDone = true; });
    ASSERT_TRUE(waitUntil([&nextDone] { return nextDone; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(cache.imageFromMemory(ImageCache::keyForUrl(address)).isNull());
    EXPECT_EQ(cache.diskCount(), 1);
}

} // namespace
