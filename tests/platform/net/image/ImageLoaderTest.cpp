// The image loader end to end: real widgets as targets, the real downloader and caches, and the
// scripted server on 127.0.0.1 as the picture host.
#include "TestPictures.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/ImageLoader.h"

#include <gtest/gtest.h>

namespace {

const QColor kPlaceholder(Qt::green);

// What one load reported through its completion.
struct Outcome
{
    int calls = 0;
    QImage image;
    bool fromCache = false;
    QString error;

    ImageLoader::Completion recorder()
    {
        return [this](const QImage& result, bool cached, const QString& message) {
            ++calls;
            image = result;
            fromCache = cached;
            error = message;
        };
    }
    bool waitForCall()
    {
        return waitUntil([this] { return calls > 0; });
    }
};

class ImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    QUrl url(const QString& path) const { return QUrl(server.baseUrl() + path); }

    // Serves a picture of the colour at the path and returns its bytes.
    QByteArray serve(const QString& path, const QColor& color, int delayMs = 0)
    {
        const QByteArray bytes = TestPictures::encoded(color);
        server.setReply(path, { .body = bytes, .contentType = "image/png", .delayMs = delayMs });
        return bytes;
    }

    // Loads into the label and waits for the completion.
    Outcome loadAndWait(QLabel& label, const QUrl& address)
    {
        Outcome outcome;
        ImageLoader::setImageWithURL(&label, address, placeholder, outcome.recorder());
        EXPECT_TRUE(outcome.waitForCall());
        return outcome;
    }

    // Loads a refused picture into a label of its own and waits for its completion. It goes
    // through the same downloader, run loop and server as every load before it, so whatever an
    // earlier load still had to deliver, or to ask the server, has come by then. A refusal is kept
    // in neither cache, so the caches stay as they were.
    void waitForALaterLoad()
    {
        const QString path = QStringLiteral("img/later-%1.png").arg(++m_laterLoads);
        server.setReply(path, { .body = "gone", .status = 404 });
        QLabel label;
        const Outcome later = loadAndWait(label, url(path));
        EXPECT_FALSE(later.error.isEmpty());
    }

    TestServer server;
    const QImage placeholder = TestPictures::field(kPlaceholder);

private:
    int m_laterLoads = 0;
};

TEST_F(ImageLoaderTest, PlaceholderShowsAtOnceThenThePictureArrives)
{
    serve(QStringLiteral("img/a.png"), Qt::red);
    QLabel label;
    Outcome outcome;

    ImageLoader::setImageWithURL(&label, url(QStringLiteral("img/a.png")), placeholder, outcome.recorder());
    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_TRUE(ImageLoader::isLoading(&label, QStringLiteral("image")));

    ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::red));
    EXPECT_EQ(outcome.image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(outcome.fromCache);
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_FALSE(ImageLoader::isLoading(&label, QStringLiteral("image")));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 1);
    waitForALaterLoad();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 1);
}

struct FailureCase
{
    const char* name;
    ScriptedReply reply; // carrying a whole picture when `pictureBody`
    const char* errorPart;
    bool pictureBody = false;
};

class ImageLoaderFailureTest : public ImageLoaderTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ImageLoaderFailureTest, KeepsThePlaceholderAndReportsTheError)
{
    const FailureCase& testCase = GetParam();
    ScriptedReply reply = testCase.reply;
    if (testCase.pictureBody)
        reply.body = TestPictures::encoded(Qt::red);
    const QString path = QStringLiteral("img/%1.png").arg(QString::fromStdString(rowName(testCase.name)));
    server.setReply(path, reply);
    QLabel label;

    const Outcome outcome = loadAndWait(label, url(path));

    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);
    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(outcome.error.contains(QLatin1String(testCase.errorPart))) << outcome.error.toStdString();
    EXPECT_EQ(ImageCache::shared()->diskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, ImageLoaderFailureTest,
    ::testing::Values(FailureCase{ "not found", { .body = {}, .contentType = "image/png", .status = 404 }, "404", true },
        FailureCase{ "server error", { .body = {}, .contentType = "image/png", .status = 500 }, "500", true },
        FailureCase{ "garbage bytes", { .body = "<html>not a picture</html>", .contentType = "image/png" }, "not a JPEG, PNG, GIF or WebP" },
        FailureCase{ "empty body", { .body = {}, .contentType = "image/png" }, "not a JPEG, PNG, GIF or WebP" },
        FailureCase{ "a PNG's signature then garbage", { .body = QByteArray("\x89PNG\r\n\x1a\nnot a picture", 21), .contentType = "image/png" },
            "undecodable" },
        FailureCase{ "dropped before the reply", { .body = {}, .drop = ScriptedReply::Drop::BeforeReply }, "", true },
        FailureCase{ "dropped in the middle of the body", { .body = {}, .drop = ScriptedReply::Drop::MidBody }, "", true }),
    RowNamed());

// Alone, the old download is aborted; while another view wants the old picture too, its reply
// really arrives when the reused label already shows the new one.
struct ReplacedLoadCase
{
    const char* name;
    bool oldPictureWantedElsewhere;
};

class ImageLoaderReplacedTest : public ImageLoaderTest, public ::testing::WithParamInterface<ReplacedLoadCase>
{
};

TEST_P(ImageLoaderReplacedTest, NewerRequestForTheSameTargetReplacesAnOlderSlowerOne)
{
    const bool oldPictureWantedElsewhere = GetParam().oldPictureWantedElsewhere;
    serve(QStringLiteral("img/old.png"), Qt::red, 300);
    serve(QStringLiteral("img/new.png"), Qt::blue);
    QLabel reused;
    QLabel other;
    Outcome oldOutcome;
    Outcome otherOutcome;
    ImageLoader::setImageWithURL(&reused, url(QStringLiteral("img/old.png")), placeholder, oldOutcome.recorder());
    if (oldPictureWantedElsewhere)
        ImageLoader::setImageWithURL(&other, url(QStringLiteral("img/old.png")), placeholder, otherOutcome.recorder());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("img/old.png"), 1));

    const Outcome newOutcome = loadAndWait(reused, url(QStringLiteral("img/new.png")));
    EXPECT_EQ(TestPictures::shownColor(reused), QColor(Qt::blue));

    // The other view asks for the old picture now at the latest. It joins the old download while
    // that still runs, so once it has the picture the old reply has been handed out.
    if (!oldPictureWantedElsewhere)
        ImageLoader::setImageWithURL(&other, url(QStringLiteral("img/old.png")), placeholder, otherOutcome.recorder());
    ASSERT_TRUE(otherOutcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(other), QColor(Qt::red));
    // An aborted download is not joined: the late view needed a request of its own.
    EXPECT_EQ(server.requestCount(QStringLiteral("img/old.png")), oldPictureWantedElsewhere ? 1 : 2);

    EXPECT_EQ(TestPictures::shownColor(reused), QColor(Qt::blue));
    EXPECT_EQ(oldOutcome.calls, 0);
    EXPECT_EQ(newOutcome.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(OldPicture, ImageLoaderReplacedTest,
    ::testing::Values(ReplacedLoadCase{ "wanted by nobody else", false }, ReplacedLoadCase{ "wanted elsewhere", true }), RowNamed());

// A picture of a few hundred bytes that claims 30000 x 30000 pixels, from the server or found in
// the disk cache, for a view that shows it on 100 x 100 points.
struct AbsurdPictureCase
{
    const char* name;
    bool onDisk;
};

class ImageLoaderAbsurdPictureTest : public ImageLoaderTest, public ::testing::WithParamInterface<AbsurdPictureCase>
{
};

TEST_P(ImageLoaderAbsurdPictureTest, KeepsThePlaceholderAndHoldsNoPixelsOfIt)
{
    const QByteArray bytes = TestPictures::jpegClaiming(QSize(30000, 30000));
    server.setReply(QStringLiteral("img/absurd.jpg"), { .body = bytes, .contentType = "image/jpeg" });
    const QUrl address = url(QStringLiteral("img/absurd.jpg"));
    const QString key = ImageCache::keyForUrl(address);
    ImageCache* cache = ImageCache::shared();
    if (GetParam().onDisk) {
        ASSERT_TRUE(cache->storeDataOnDisk(key, bytes));
    }
    QLabel label;
    Outcome outcome;

    ImageLoader::load(
        &label, QStringLiteral("image"), address, placeholder, [&label](const QImage& image) { label.setPixmap(QPixmap::fromImage(image)); },
        outcome.recorder(), QSizeF(100, 100));
    ASSERT_TRUE(outcome.waitForCall());

    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);
    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_TRUE(outcome.error.contains(QLatin1String("beyond the limit"))) << outcome.error.toStdString();
    EXPECT_TRUE(cache->imageFromMemory(ImageCache::keyForShownSize(key, QSize(100, 100))).isNull());
    EXPECT_TRUE(cache->imageFromMemory(key).isNull());
    EXPECT_EQ(cache->diskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, ImageLoaderAbsurdPictureTest,
    ::testing::Values(AbsurdPictureCase{ "from the server", false }, AbsurdPictureCase{ "from the disk cache", true }), RowNamed());

TEST_F(ImageLoaderTest, MemoryCacheHitAppliesInsideTheCallWithoutARequest)
{
    serve(QStringLiteral("img/a.png"), Qt::red);
    QLabel first;
    loadAndWait(first, url(QStringLiteral("img/a.png")));
    server.clearRequests();

    QLabel reused;
    Outcome outcome;
    ImageLoader::setImageWithURL(&reused, url(QStringLiteral("img/a.png")), placeholder, outcome.recorder());
    EXPECT_EQ(TestPictures::shownColor(reused), QColor(Qt::red));
    EXPECT_EQ(outcome.calls, 0);

    ASSERT_TRUE(outcome.waitForCall());
    EXPECT_TRUE(outcome.fromCache);
    EXPECT_TRUE(outcome.error.isEmpty());
    waitForALaterLoad();
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 0);
}

// A reused row whose picture was in memory is filled again before the run loop turns: the first
// picture's completion, already queued, must not run for the row's new record.
struct AskedAgainCase
{
    const char* name;
    bool secondInMemory;
};

class ImageLoaderAskedAgainTest : public ImageLoaderTest, public ::testing::WithParamInterface<AskedAgainCase>
{
};

TEST_P(ImageLoaderAskedAgainTest, AViewWhosePictureIsInMemoryAskingForAnotherGetsOnlyTheLatest)
{
    serve(QStringLiteral("img/a.png"), Qt::red);
    serve(QStringLiteral("img/b.png"), Qt::blue);
    QLabel earlier;
    loadAndWait(earlier, url(QStringLiteral("img/a.png")));
    if (GetParam().secondInMemory)
        loadAndWait(earlier, url(QStringLiteral("img/b.png")));

    QLabel row;
    Outcome first;
    Outcome second;
    ImageLoader::setImageWithURL(&row, url(QStringLiteral("img/a.png")), placeholder, first.recorder());
    ASSERT_EQ(TestPictures::shownColor(row), QColor(Qt::red));
    ImageLoader::setImageWithURL(&row, url(QStringLiteral("img/b.png")), placeholder, second.recorder());

    ASSERT_TRUE(second.waitForCall());
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.error.isEmpty());
    EXPECT_EQ(second.fromCache, GetParam().secondInMemory);
    EXPECT_EQ(TestPictures::shownColor(row), QColor(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(
    Second, ImageLoaderAskedAgainTest, ::testing::Values(AskedAgainCase{ "in memory too", true }, AskedAgainCase{ "downloaded", false }), RowNamed());

TEST_F(ImageLoaderTest, DiskCacheServesThePictureAfterARestart)
{
    serve(QStringLiteral("img/a.png"), Qt::red);
    QLabel first;
    loadAndWait(first, url(QStringLiteral("img/a.png")));
    server.clearRequests();

    ImageCache::shared()->clearMemory();
    QLabel label;
    const Outcome fromDisk = loadAndWait(label, url(QStringLiteral("img/a.png")));
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::red));
    EXPECT_TRUE(fromDisk.fromCache);

    // A new process: fresh caches and downloader over the same folder, once this one has written
    // what it downloaded, as it does before it ends.
    ImageCache::shared()->waitForWrites();
    ImageCache cache;
    ImageDownloader downloader(&cache);
    ImageDownloader::Result result;
    downloader.downloadImage(url(QStringLiteral("img/a.png")), [&](const ImageDownloader::Result& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.succeeded(); }));
    EXPECT_TRUE(result.fromCache);
    EXPECT_EQ(result.image.pixelColor(0, 0), QColor(Qt::red));

    // A later download through the same downloader: any request of the first one came before it.
    server.setReply(QStringLiteral("img/later.png"), { .body = "gone", .status = 404 });
    bool laterDone = false;
    downloader.downloadImage(url(QStringLiteral("img/later.png")), [&](const ImageDownloader::Result&) { laterDone = true; });
    ASSERT_TRUE(waitUntil([&] { return laterDone; }));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 0);
}

TEST_F(ImageLoaderTest, ClearingTheDiskCacheEmptiesIt)
{
    const QByteArray bytes = serve(QStringLiteral("img/a.png"), Qt::red);
    QLabel label;
    loadAndWait(label, url(QStringLiteral("img/a.png")));
    ImageCache* cache = ImageCache::shared();
    EXPECT_EQ(cache->diskCacheSize(), bytes.size());
    EXPECT_EQ(cache->diskCount(), 1);

    cache->clearDisk();
    cache->clearMemory();
    EXPECT_EQ(cache->diskCacheSize(), 0);
    EXPECT_EQ(cache->diskCount(), 0);

    const Outcome again = loadAndWait(label, url(QStringLiteral("img/a.png")));
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 2);
}

TEST_F(ImageLoaderTest, FileAddressIsRefusedWithoutReadingTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(TestPictures::field(Qt::red).save(path, "PNG"));
    // With the last access older than the last change, any read moves the access time on
    // (relatime, the usual mount option).
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-3);
    const auto setAccessTime = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.setFileTime(longAgo, QFileDevice::FileAccessTime);
    };
    const auto accessTime = [&] { return QFileInfo(path).fileTime(QFileDevice::FileAccessTime); };
    ASSERT_TRUE(setAccessTime());

    QLabel label;
    const Outcome outcome = loadAndWait(label, QUrl::fromLocalFile(path));

    EXPECT_EQ(TestPictures::shownColor(label), kPlaceholder);
    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(ImageCache::shared()->diskCount(), 0);
    const QDateTime afterLoad = accessTime();

    QFile probe(path);
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    probe.readAll();
    probe.close();
    if (accessTime() == afterLoad)
        GTEST_SKIP() << "this file system does not record reads";
    EXPECT_EQ(afterLoad, longAgo);
}

TEST_F(ImageLoaderTest, CacheFileNamesContainNothingOfTheAddress)
{
    serve(QStringLiteral("avatars/user_secret.png"), Qt::red);
    QLabel label;
    loadAndWait(label, url(QStringLiteral("avatars/user_secret.png?token=hunter2")));
    ImageCache::shared()->waitForWrites();

    const QStringList names = QDir(ImageCache::shared()->directory()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(names.first()).hasMatch()) << names.first().toStdString();
}

TEST_F(ImageLoaderTest, DestroyedTargetGetsNothing)
{
    serve(QStringLiteral("img/slow.png"), Qt::red, 300);
    int applied = 0;
    Outcome outcome;
    auto* doomed = new QLabel;
    ImageLoader::load(
        doomed, QStringLiteral("image"), url(QStringLiteral("img/slow.png")), placeholder, [&](const QImage&) { ++applied; }, outcome.recorder());
    // A second view wants the same picture, so it does arrive.
    QLabel survivor;
    Outcome survivorOutcome;
    ImageLoader::setImageWithURL(&survivor, url(QStringLiteral("img/slow.png")), placeholder, survivorOutcome.recorder());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("img/slow.png"), 1));
    delete doomed;

    ASSERT_TRUE(survivorOutcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(survivor), QColor(Qt::red));

    // Now a memory hit: the picture is applied inside the call, the completion would come later.
    auto* shortLived = new QLabel;
    ImageLoader::load(
        shortLived, QStringLiteral("image"), url(QStringLiteral("img/slow.png")), placeholder, [&](const QImage&) { ++applied; }, outcome.recorder());
    delete shortLived;

    // Another memory hit's completion, queued after the short-lived one's.
    Outcome laterHit;
    ImageLoader::setImageWithURL(&survivor, url(QStringLiteral("img/slow.png")), placeholder, laterHit.recorder());
    ASSERT_TRUE(laterHit.waitForCall());
    EXPECT_TRUE(laterHit.fromCache);
    EXPECT_EQ(applied, 2); // the placeholder and the cached picture, both inside load()
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(ImageLoaderTest, ConcurrentRequestsForOneAddressMakeOneServerRequest)
{
    serve(QStringLiteral("img/shared.png"), Qt::red, 100);
    QLabel labels[3];
    Outcome outcomes[3];
    for (int i = 0; i < 3; ++i)
        ImageLoader::setImageWithURL(&labels[i], url(QStringLiteral("img/shared.png")), placeholder, outcomes[i].recorder());

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(outcomes[i].waitForCall());
        EXPECT_EQ(TestPictures::shownColor(labels[i]), QColor(Qt::red));
        EXPECT_FALSE(outcomes[i].fromCache);
    }
    EXPECT_EQ(server.requestCount(QStringLiteral("img/shared.png")), 1);
}

TEST_F(ImageLoaderTest, CancelledRequestAppliesNothingAndSparesTheOthers)
{
    serve(QStringLiteral("img/shared.png"), Qt::red, 300);
    QLabel cancelled;
    QLabel kept;
    Outcome cancelledOutcome;
    Outcome keptOutcome;
    ImageLoader::setImageWithURL(&cancelled, url(QStringLiteral("img/shared.png")), placeholder, cancelledOutcome.recorder());
    ImageLoader::setImageWithURL(&kept, url(QStringLiteral("img/shared.png")), placeholder, keptOutcome.recorder());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("img/shared.png"), 1));

    ImageLoader::cancel(&cancelled, QStringLiteral("image"));
    EXPECT_FALSE(ImageLoader::isLoading(&cancelled, QStringLiteral("image")));

    // Both waited for one download, handed out to its waiters together: once the kept view has
    // its picture, nothing more comes for the cancelled one.
    ASSERT_TRUE(keptOutcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(kept), QColor(Qt::red));
    EXPECT_EQ(TestPictures::shownColor(cancelled), kPlaceholder);
    EXPECT_EQ(cancelledOutcome.calls, 0);
}

TEST_F(ImageLoaderTest, SlotsOfOneTargetLoadIndependently)
{
    serve(QStringLiteral("img/image.png"), Qt::red);
    serve(QStringLiteral("img/background.png"), Qt::blue, 100);
    QObject button;
    QImage image;
    QImage background;
    Outcome imageOutcome;
    Outcome backgroundOutcome;
    ImageLoader::load(
        &button, QStringLiteral("image"), url(QStringLiteral("img/image.png")), {}, [&](const QImage& shown) { image = shown; },
        imageOutcome.recorder());
    ImageLoader::load(
        &button, QStringLiteral("backgroundImage"), url(QStringLiteral("img/background.png")), {}, [&](const QImage& shown) { background = shown; },
        backgroundOutcome.recorder());

    ASSERT_TRUE(imageOutcome.waitForCall());
    ASSERT_TRUE(backgroundOutcome.waitForCall());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(background.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ImageLoaderTest, NullPlaceholderClearsAReusedView)
{
    serve(QStringLiteral("img/a.png"), Qt::red);
    serve(QStringLiteral("img/b.png"), Qt::blue, 100);
    QLabel label;
    loadAndWait(label, url(QStringLiteral("img/a.png")));

    Outcome outcome;
    ImageLoader::setImageWithURL(&label, url(QStringLiteral("img/b.png")), QImage(), outcome.recorder());
    EXPECT_FALSE(TestPictures::shownColor(label).isValid());
    ASSERT_TRUE(outcome.waitForCall());
    EXPECT_EQ(TestPictures::shownColor(label), QColor(Qt::blue));
}

} // namespace
