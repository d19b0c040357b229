// Pictures whose cost is not what their size says: text chunks a PNG reader inflates, JPEG scans
// that each pass over every block, a GIF's logical screen around a tiny frame, and pictures that
// cannot be decoded at any size within the allocation limit. Each fixture is drawn here, and each
// is refused or decoded within its bound, the peak memory of the process read from the kernel.
#include "TestPictures.h"
#include "support/PeakMemory.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

class ImageDecodeCostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(folder.isValid());
        downloader.setReading([this](QImageReader& reader) {
            ++reads;
            return reader.read();
        });
    }

    QUrl serve(const QString& path, const QByteArray& bytes)
    {
        server.setReply(path, { .body = bytes, .contentType = "application/octet-stream" });
        return QUrl(server.baseUrl() + path);
    }

    ImageDownloader::Result finish(const QUrl& url, const QSize& shown = {})
    {
        auto result = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(
            url, [result](const ImageDownloader::Result& r) { *result = r; }, shown);
        EXPECT_TRUE(waitUntil([&] { return result->has_value(); }, 60000));
        return result->value_or(ImageDownloader::Result{});
    }

    // Another picture, asked for after the hostile one, still comes.
    void expectOthersServed()
    {
        const ImageDownloader::Result other = finish(serve(QStringLiteral("other.png"), TestPictures::encoded(Qt::blue)));
        EXPECT_TRUE(other.succeeded()) << other.error.toStdString();
    }

    TestServer server;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    std::atomic<int> reads{ 0 };
    ImageDownloader downloader{ &cache };
};

// 8 chunks of 7 MB of text each, 60 KB in all: inflated, they would hold 56 MB and more.
TEST_F(ImageDecodeCostTest, APngsTextChunksAreNeverInflated)
{
    const QUrl url = serve(QStringLiteral("text.png"), TestPictures::pngWithTextChunks(8, 7'000'000));
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 resident = PeakMemory::statusBytes("VmRSS");

    const ImageDownloader::Result result = finish(url);
    EXPECT_LT(PeakMemory::riseAbove(resident), 24 * kMegabyte);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_EQ(result.image.size(), QSize(1, 1));
    EXPECT_EQ(result.image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(result.image.textKeys().isEmpty());
    expectOthersServed();
}

// The work a JPEG decoder does is its blocks times its scans: bounded by what the headers say,
// before decoding, at a budget a photo at the size limit stays well inside.
struct JpegCostCase
{
    const char* name;
    QByteArray (*bytes)();
    bool decoded;
    const char* refusal; // a word of the error when refused
    qint64 largestRise;  // bytes the peak may rise by
};

class ImageDecodeJpegCostTest : public ImageDecodeCostTest, public ::testing::WithParamInterface<JpegCostCase>
{
};

TEST_P(ImageDecodeJpegCostTest, AJpegIsDecodedOnlyWithinItsWorkBudget)
{
    const JpegCostCase& row = GetParam();
    const QUrl url = serve(QStringLiteral("photo.jpg"), row.bytes());
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 resident = PeakMemory::statusBytes("VmRSS");

    const ImageDownloader::Result result = finish(url, QSize(100, 100));
    EXPECT_LT(PeakMemory::riseAbove(resident), row.largestRise);
    EXPECT_EQ(result.succeeded(), row.decoded) << result.error.toStdString();
    if (!row.decoded) {
        EXPECT_TRUE(result.error.contains(QLatin1String(row.refusal))) << result.error.toStdString();
        EXPECT_EQ(reads, 0);
    }
    expectOthersServed();
}

INSTANTIATE_TEST_SUITE_P(Files, ImageDecodeJpegCostTest,
    ::testing::Values(
        // The coefficients of 1.5 million blocks, two bytes each, held for the whole decode.
        JpegCostCase{ "a progressive photo at the size limit as encoders write it",
            [] { return TestPictures::withFrameSize(TestPictures::progressiveJpeg(10), QSize(8192, 8192)); }, true, "", 256 * kMegabyte },
        JpegCostCase{ "its twin of 100 scans", [] { return TestPictures::withFrameSize(TestPictures::progressiveJpeg(100), QSize(8192, 8192)); },
            false, "block scans", 16 * kMegabyte },
        JpegCostCase{ "100 scans of a small picture", [] { return TestPictures::progressiveJpeg(100); }, true, "", 16 * kMegabyte },
        JpegCostCase{ "arithmetic-coded, 100 scans at the size limit", [] { return TestPictures::arithmeticJpeg(100, QSize(8192, 8192)); }, false,
            "arithmetic", 16 * kMegabyte },
        JpegCostCase{ "arithmetic-coded, small", [] { return TestPictures::arithmeticJpeg(10); }, false, "arithmetic", 16 * kMegabyte },
        // Its decoder would keep 512 MB of coefficients, more than all pictures may hold.
        JpegCostCase{ "progressive, four full components at the size limit", [] { return TestPictures::progressiveCmykJpeg(); }, false,
            "beyond what pictures may hold", 16 * kMegabyte },
        // Exactly the budget in blocks, in 18.9 MB: each restart costs the decoder more than a block.
        JpegCostCase{ "restarting after every block at the size limit", [] { return TestPictures::restartFilledJpeg(QSize(8192, 8192), 9, 55); },
            false, "block scans", 96 * kMegabyte }),
    RowNamed());

// Decodes at the size limit, each needing most of the budget, wait for one another: what they
// hold together stays within it, and each picture comes.
TEST_F(ImageDecodeCostTest, DecodesLargerThanTheBudgetHoldsTogetherTakeTurns)
{
    constexpr qint64 kBudget = 256 * kMegabyte;
    downloader.setMemoryBudget(kBudget);
    const QByteArray photo = TestPictures::withFrameSize(TestPictures::progressiveJpeg(10), QSize(8192, 8192));
    QList<QUrl> urls;
    for (int i = 0; i < 3; ++i)
        urls << serve(QStringLiteral("photo%1.jpg").arg(i), photo);
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 resident = PeakMemory::statusBytes("VmRSS");

    qint64 mostHeld = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { mostHeld = std::max(mostHeld, downloader.memoryHeld()); });
    sampler.start(5);
    int decoded = 0;
    for (const QUrl& url : std::as_const(urls)) {
        downloader.downloadImage(
            url, [&](const ImageDownloader::Result& r) { decoded += r.succeeded() ? 1 : 0; }, QSize(100, 100));
    }
    ASSERT_TRUE(waitUntil([&] { return decoded == 3; }, 120000));
    EXPECT_LE(mostHeld, kBudget);
    EXPECT_LT(PeakMemory::riseAbove(resident), kBudget + 32 * kMegabyte) << PeakMemory::riseAbove(resident) / kMegabyte << " MB";
}

// An interlaced PNG is read whole whatever size is asked, and scaled only once read: 16-bit
// colour of 4000 x 4000, 124 KB, holds 128 MB as read and as much again as it is scaled. What a
// decode is charged covers what its reader holds, and a list of them decodes one at a time
// within the budget.
TEST_F(ImageDecodeCostTest, AnInterlacedPngIsChargedWhatItsReaderHoldsWhole)
{
    static const QByteArray png = TestPictures::interlacedPng16(QSize(4000, 4000));
    std::atomic<qint64> charged{ 0 };
    downloader.setReading([&](QImageReader& reader) {
        charged = std::max(charged.load(), downloader.memoryHeld());
        return reader.read();
    });
    const QUrl first = serve(QStringLiteral("interlaced.png"), png);
    ASSERT_TRUE(PeakMemory::reset());
    qint64 resident = PeakMemory::statusBytes("VmRSS");
    const ImageDownloader::Result one = finish(first, QSize(100, 100));
    ASSERT_TRUE(one.succeeded()) << one.error.toStdString();
    EXPECT_EQ(one.image.size(), QSize(100, 100));
    const qint64 rise = PeakMemory::riseAbove(resident);
    // Beside the charge, what the allocator and the sanitizer's quarantine keep of the buffers
    // freed meanwhile (the rest of the suite's included).
    EXPECT_GE(charged + 64 * kMegabyte, rise) << charged / kMegabyte << " MB charged, " << rise / kMegabyte << " MB held";

    // Three in a list: no two decode at once.
    cache.clearMemory();
    QList<QUrl> urls;
    for (int i = 0; i < 3; ++i)
        urls << serve(QStringLiteral("interlaced-%1.png").arg(i), png);
    ASSERT_TRUE(PeakMemory::reset());
    resident = PeakMemory::statusBytes("VmRSS");
    int decoded = 0;
    for (const QUrl& url : std::as_const(urls)) {
        downloader.downloadImage(
            url, [&](const ImageDownloader::Result& r) { decoded += r.succeeded() ? 1 : 0; }, QSize(100, 100));
    }
    ASSERT_TRUE(waitUntil([&] { return decoded == 3; }, 300000));
    EXPECT_LT(PeakMemory::riseAbove(resident), ImageDownloader::kPictureMemoryBudget + 32 * kMegabyte)
        << PeakMemory::riseAbove(resident) / kMegabyte << " MB";
}

// Stretched into a box of another aspect, a JPEG is read by its decoder at the size the side that
// shrinks least allows, and scaled the rest of the way afterwards: 8192 x 4096 into 1024 x 4096
// could be read at an eighth across but not at all smaller down, so its decoder holds it whole,
// 128 MB, before it is scaled. What the decode is charged covers what it held.
TEST_F(ImageDecodeCostTest, AJpegStretchedIntoABoxOfAnotherAspectIsChargedWhatItsDecoderHolds)
{
    std::atomic<qint64> charged{ 0 };
    downloader.setReading([&](QImageReader& reader) {
        charged = std::max(charged.load(), downloader.memoryHeld());
        return reader.read();
    });
    const QUrl url = serve(QStringLiteral("wide.jpg"), TestPictures::jpegClaiming(QSize(8192, 4096)));
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 resident = PeakMemory::statusBytes("VmRSS");

    auto result = std::make_shared<std::optional<ImageDownloader::Result>>();
    downloader.downloadImage(
        url, [result](const ImageDownloader::Result& r) { *result = r; }, QSize(1024, 4096), ImageFit::Stretch);
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }, 60000));
    ASSERT_TRUE((*result)->succeeded()) << (*result)->error.toStdString();
    EXPECT_EQ((*result)->image.size(), QSize(1024, 4096));
    const qint64 rise = PeakMemory::riseAbove(resident);
    // Beside the charge, what the allocator and the sanitizer's quarantine keep of the buffers
    // freed meanwhile (the rest of the suite's included).
    EXPECT_GE(charged + 64 * kMegabyte, rise) << charged / kMegabyte << " MB charged, " << rise / kMegabyte << " MB held";
}

// A GIF's reader allocates its logical screen whatever its frames: judged, and scaled, by it.
TEST_F(ImageDecodeCostTest, AGifShownInACellIsScaledByItsLogicalScreen)
{
    const QByteArray gif = TestPictures::gifOnScreen(QSize(5792, 5792));
    ASSERT_EQ(gif.size(), 35);
    const QUrl url = serve(QStringLiteral("screen.gif"), gif);

    const ImageDownloader::Result result = finish(url, QSize(80, 80));
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_EQ(result.image.size(), QSize(80, 80));
    // What the memory cache keeps of it is the cell's.
    const QString shownKey = ImageCache::keyForShownSize(ImageCache::keyForUrl(url), QSize(80, 80));
    EXPECT_EQ(cache.imageFromMemory(shownKey).size(), QSize(80, 80));
    expectOthersServed();
}

struct GifScreenCase
{
    const char* name;
    QSize screen;
    const char* refusal;
};

class ImageDecodeGifScreenTest : public ImageDecodeCostTest, public ::testing::WithParamInterface<GifScreenCase>
{
};

TEST_P(ImageDecodeGifScreenTest, AGifWhoseScreenCannotBeHeldIsRefused)
{
    const GifScreenCase& row = GetParam();
    const ImageDownloader::Result result = finish(serve(QStringLiteral("screen.gif"), TestPictures::gifOnScreen(row.screen)), QSize(80, 80));
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.error.contains(QLatin1String(row.refusal))) << result.error.toStdString();
    EXPECT_EQ(reads, 0);
    expectOthersServed();
}

INSTANTIATE_TEST_SUITE_P(Screens, ImageDecodeGifScreenTest,
    ::testing::Values(GifScreenCase{ "beyond the pixel limit", QSize(8193, 8192), "beyond the limit" },
        // A GIF is read whole before it is scaled.
        GifScreenCase{ "at the pixel limit, beyond what one picture may hold", QSize(8192, 8192), "too large to decode" }),
    RowNamed());

// A picture that cannot be decoded at any size within the allocation limit is refused: it is
// remembered, and neither downloaded nor decoded again while the application runs.
struct TooLargeCase
{
    const char* name;
    QByteArray (*bytes)();
    bool refused;
};

class ImageDecodeTooLargeTest : public ImageDecodeCostTest, public ::testing::WithParamInterface<TooLargeCase>
{
};

TEST_P(ImageDecodeTooLargeTest, APictureThatCannotBeDecodedAtAnySizeIsNotFetchedAgain)
{
    const TooLargeCase& row = GetParam();
    const QUrl url = serve(QStringLiteral("large"), row.bytes());
    const ImageDownloader::Result first = finish(url, QSize(80, 80));
    EXPECT_FALSE(first.succeeded());
    const int readsOfFirst = reads;

    // Shown again, whole or small.
    const ImageDownloader::Result whole = finish(url);
    const ImageDownloader::Result small = finish(url, QSize(40, 40));
    EXPECT_FALSE(whole.succeeded());
    EXPECT_FALSE(small.succeeded());
    EXPECT_EQ(server.requestCount(QStringLiteral("large")), row.refused ? 1 : 3);
    if (row.refused) {
        EXPECT_EQ(whole.error, first.error);
        EXPECT_EQ(reads, readsOfFirst);
    }
    EXPECT_EQ(cache.diskCount(), 0);
    expectOthersServed();
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageDecodeTooLargeTest,
    ::testing::Values(TooLargeCase{ "lossless WebP of 8000 x 8000", [] { return TestPictures::losslessWebpClaiming(QSize(8000, 8000)); }, true },
        TooLargeCase{ "interlaced PNG of 8192 x 8192", [] { return TestPictures::pngClaiming(QSize(8192, 8192), 8, 2, true); }, true },
        TooLargeCase{ "16-bit PNG of 8192 x 8192", [] { return TestPictures::pngClaiming(QSize(8192, 8192), 16, 2, false); }, true },
        TooLargeCase{ "grey PNG of 8192 x 8192", [] { return TestPictures::pngClaiming(QSize(8192, 8192), 8, 0, false); }, true },
        TooLargeCase{ "GIF of an 8192 x 8192 frame", [] { return TestPictures::gifOnScreen(QSize(8192, 8192), QSize(8192, 8192)); }, true },
        // Its failure is its bytes', not its size's: another download may bring it whole.
        TooLargeCase{ "damaged PNG of 16 x 16", [] { return TestPictures::encoded(Qt::red, "PNG", 16).left(60); }, false }),
    RowNamed());

TEST_F(ImageDecodeCostTest, ARefusedFileOnTheDiskIsForgottenAndNotFetched)
{
    const QUrl url(server.baseUrl() + QStringLiteral("kept.gif"));
    server.setReply(QStringLiteral("kept.gif"), { .body = TestPictures::encoded(Qt::red), .contentType = "image/png" });
    ASSERT_TRUE(cache.storeDataOnDisk(ImageCache::keyForUrl(url), TestPictures::gifOnScreen(QSize(8192, 8192), QSize(8192, 8192))));

    EXPECT_FALSE(finish(url).succeeded());
    EXPECT_EQ(cache.diskCount(), 0);
    EXPECT_FALSE(finish(url).succeeded());
    EXPECT_EQ(server.requestCount(QStringLiteral("kept.gif")), 0);

    // Forgotten with the rest of the memory: the next run asks the server again.
    cache.clearMemory();
    EXPECT_TRUE(finish(url).succeeded());
}

} // namespace
