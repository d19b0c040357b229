// The downloader on its own: what it decodes, which addresses it refuses, and how it guards the
// caches against bad bytes.
#include "TestPictures.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <atomic>

#include <sys/stat.h>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

namespace {

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

class ImageDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(folder.isValid());
        // Counts the pictures that reach a decoder's read, on the decoding threads.
        downloader.setReading([this](QImageReader& reader) {
            ++reads;
            return reader.read();
        });
    }

    // Starts a download and checks that it does not complete inside the call.
    std::shared_ptr<std::optional<ImageDownloader::Result>> start(const QUrl& url)
    {
        auto result = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(url, [result](const ImageDownloader::Result& r) { *result = r; });
        EXPECT_FALSE(result->has_value()) << "completed inside the call";
        return result;
    }

    ImageDownloader::Result finish(const QUrl& url)
    {
        const auto result = start(url);
        EXPECT_TRUE(waitUntil([&] { return result->has_value(); }));
        return result->value_or(ImageDownloader::Result{});
    }

    TestServer server;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    // Declared before the downloader, so that it outlives any decode still running at the end.
    std::atomic<int> reads{ 0 };
    ImageDownloader downloader{ &cache };
};

struct FormatCase
{
    const char* name;
    QByteArray (*bytes)();
    QColor color;
};

class ImageDownloaderFormatTest : public ImageDownloaderTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(ImageDownloaderFormatTest, DecodesTheFormatFromTheBytes)
{
    const QByteArray bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Labelled wrongly on purpose: the bytes decide.
    server.setReply(QStringLiteral("pic"), { .body = bytes, .contentType = "application/octet-stream" });

    const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("pic")));
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_TRUE(near(result.image.pixelColor(0, 0), GetParam().color));
}

INSTANTIATE_TEST_SUITE_P(Common, ImageDownloaderFormatTest,
    ::testing::Values(FormatCase{ "PNG", [] { return TestPictures::encoded(Qt::red, "PNG"); }, Qt::red },
        FormatCase{ "JPEG", [] { return TestPictures::encoded(Qt::blue, "JPEG"); }, Qt::blue },
        FormatCase{ "WebP", [] { return TestPictures::encoded(Qt::green, "WEBP"); }, Qt::green },
        FormatCase{ "GIF, first frame", [] { return TestPictures::twoFrameGif(); }, Qt::red }),
    RowNamed());

// A picture asked for at the size a view shows it: decoded to the smallest size of its own
// proportions that covers that size, or, stretched over it, to exactly that size; never enlarged;
// without a size, whole.
struct ShownSizeCase
{
    const char* name;
    const char* format;
    QSize picture;
    QSize shown;
    QSize decoded;
    ImageFit fit = ImageFit::Cover;
};

class ImageDownloaderShownSizeTest : public ::testing::TestWithParam<ShownSizeCase>
{
};

TEST_P(ImageDownloaderShownSizeTest, DecodesNoLargerThanCoversTheShownSize)
{
    const ShownSizeCase& row = GetParam();
    const QImage image = ImageDownloader::decodeImage(TestPictures::encoded(Qt::red, row.format, row.picture), row.shown, row.fit);
    EXPECT_EQ(image.size(), row.decoded);
    EXPECT_TRUE(near(image.pixelColor(image.width() / 2, image.height() / 2), Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageDownloaderShownSizeTest,
    ::testing::Values(ShownSizeCase{ "tall PNG on a phone screen", "PNG", { 750, 1136 }, { 375, 667 }, { 441, 667 } },
        ShownSizeCase{ "wide JPEG in a square", "JPEG", { 800, 400 }, { 100, 100 }, { 200, 100 } },
        ShownSizeCase{ "WebP just covering", "WEBP", { 300, 300 }, { 150, 120 }, { 150, 150 } },
        ShownSizeCase{ "smaller than shown, never enlarged", "PNG", { 40, 30 }, { 100, 100 }, { 40, 30 } },
        ShownSizeCase{ "no size, whole", "PNG", { 750, 1136 }, {}, { 750, 1136 } },
        ShownSizeCase{ "tall PNG stretched over a phone screen", "PNG", { 750, 1136 }, { 375, 667 }, { 375, 667 }, ImageFit::Stretch },
        ShownSizeCase{ "wide JPEG stretched over a square", "JPEG", { 800, 400 }, { 100, 100 }, { 100, 100 }, ImageFit::Stretch },
        ShownSizeCase{ "larger one way only, stretched", "PNG", { 300, 1000 }, { 375, 667 }, { 375, 667 }, ImageFit::Stretch },
        ShownSizeCase{ "smaller both ways, stretched, never enlarged", "PNG", { 40, 30 }, { 100, 100 }, { 40, 30 }, ImageFit::Stretch },
        ShownSizeCase{ "no size, stretched, whole", "PNG", { 750, 1136 }, {}, { 750, 1136 }, ImageFit::Stretch }),
    RowNamed());

// A file of a few hundred bytes may claim any size: beyond the pixel limit it is refused from its
// header, whatever size it is asked for at; up to the limit it is read.
struct ClaimedSizeCase
{
    const char* name;
    QSize claimed;
    QSize shown;
    ImageFit fit;
    bool decoded;
};

class ImageDownloaderClaimedSizeTest : public ::testing::TestWithParam<ClaimedSizeCase>
{
};

TEST_P(ImageDownloaderClaimedSizeTest, APictureBeyondThePixelLimitIsNotDecoded)
{
    const ClaimedSizeCase& row = GetParam();
    const QImage image = ImageDownloader::decodeImage(TestPictures::jpegClaiming(row.claimed), row.shown, row.fit);
    EXPECT_EQ(!image.isNull(), row.decoded);
}

INSTANTIATE_TEST_SUITE_P(Claims, ImageDownloaderClaimedSizeTest,
    ::testing::Values(ClaimedSizeCase{ "30000 x 30000 shown small", { 30000, 30000 }, { 100, 100 }, ImageFit::Cover, false },
        ClaimedSizeCase{ "30000 x 30000 whole", { 30000, 30000 }, {}, ImageFit::Cover, false },
        ClaimedSizeCase{ "a row beyond the limit stretched over a screen", { 8192, 8193 }, { 750, 1334 }, ImageFit::Stretch, false },
        ClaimedSizeCase{ "at the limit shown small", { 8192, 8192 }, { 100, 100 }, ImageFit::Cover, true }),
    RowNamed());

struct RefusedCase
{
    const char* name;
    QString (*address)(const QString& hostAndPort, const QString& localPicture);
};

class ImageDownloaderRefusalTest : public ImageDownloaderTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(ImageDownloaderRefusalTest, RefusesTheAddressWithoutTouchingDiskOrNetwork)
{
    server.setFile(QStringLiteral("/img/a.png"), TestPictures::encoded(Qt::red), "image/png");
    const QString picturePath = folder.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(TestPictures::field(Qt::red).save(picturePath, "PNG"));
    const QString address = GetParam().address(QStringLiteral("127.0.0.1:%1").arg(server.port()), picturePath);

    const ImageDownloader::Result result = finish(QUrl(address));
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.error.isEmpty());

    // A download that is allowed, started later: a connection of the refused one came before it.
    server.setReply(QStringLiteral("later"), { .body = "gone", .status = 404 });
    EXPECT_FALSE(finish(QUrl(server.baseUrl() + QStringLiteral("later"))).succeeded());
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(cache.diskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ImageDownloaderRefusalTest,
    ::testing::Values(RefusedCase{ "local file", [](const QString&, const QString& local) { return QUrl::fromLocalFile(local).toString(); } },
        RefusedCase{ "data",
            [](const QString&, const QString&) {
                return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(TestPictures::encoded(Qt::red).toBase64());
            } },
        RefusedCase{ "ftp", [](const QString& host, const QString&) { return QStringLiteral("ftp://%1/img/a.png").arg(host); } },
        RefusedCase{ "websocket", [](const QString& host, const QString&) { return QStringLiteral("ws://%1/img/a.png").arg(host); } },
        RefusedCase{ "no scheme", [](const QString& host, const QString&) { return QStringLiteral("//%1/img/a.png").arg(host); } },
        RefusedCase{ "relative path", [](const QString&, const QString&) { return QStringLiteral("img/a.png"); } },
        RefusedCase{ "http without host", [](const QString&, const QString&) { return QStringLiteral("http:///img/a.png"); } },
        RefusedCase{ "unparseable", [](const QString&, const QString&) { return QStringLiteral("http://[::1/img/a.png"); } },
        RefusedCase{ "empty", [](const QString&, const QString&) { return QString(); } }),
    RowNamed());

TEST(ImageDownloaderAddressTest, SchemeIsMatchedWhateverItsCase)
{
    EXPECT_TRUE(ImageDownloader::isFetchable(QUrl(QStringLiteral("HTTPS://example.org/a.png"))));
}

TEST_F(ImageDownloaderTest, BodyBeyondTheLimitFailsAndIsNotKept)
{
    const QByteArray big = TestPictures::encoded(Qt::red, "PNG", 400);
    server.setReply(QStringLiteral("big.png"), { .body = big, .contentType = "image/png" });
    downloader.setMaximumBytes(big.size() - 1);

    const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("big.png")));
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.error.contains(QLatin1String("larger"))) << result.error.toStdString();
    EXPECT_EQ(cache.diskCount(), 0);
}

TEST_F(ImageDownloaderTest, DamagedCacheFileIsDownloadedAgain)
{
    const QByteArray bytes = TestPictures::encoded(Qt::red);
    server.setFile(QStringLiteral("/img/a.png"), bytes, "image/png");
    const QUrl url(server.baseUrl() + QStringLiteral("img/a.png"));
    ASSERT_TRUE(finish(url).succeeded());
    cache.waitForWrites();

    const QString file = cache.cachePathForKey(ImageCache::keyForUrl(url));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(bytes.left(bytes.size() / 3));
    damaged.close();
    cache.clearMemory();

    const ImageDownloader::Result result = finish(url);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_FALSE(result.fromCache);
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 2);
    EXPECT_EQ(cache.dataFromDisk(ImageCache::keyForUrl(url)), bytes);
}

// Under a picture's name in the cache, what the cache never wrote: the picture comes from the
// server, and its file takes the place of what was there.
struct ForeignCacheFileCase
{
    const char* name;
    bool (*make)(const QString& path, const QString& ownPicture);
};

class ImageDownloaderForeignCacheFileTest : public ImageDownloaderTest, public ::testing::WithParamInterface<ForeignCacheFileCase>
{
};

TEST_P(ImageDownloaderForeignCacheFileTest, IsNotShownAndThePictureComesFromTheServer)
{
    server.setReply(QStringLiteral("img/a.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    const QUrl url(server.baseUrl() + QStringLiteral("img/a.png"));
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("own"), TestPictures::encoded(Qt::red)));
    const QString path = cache.cachePathForKey(ImageCache::keyForUrl(url));
    ASSERT_TRUE(GetParam().make(path, cache.cachePathForKey(QStringLiteral("own"))));

    const auto outcome = start(url);
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }, 60000)) << "the read of the file waited";
    const ImageDownloader::Result result = outcome->value();
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_FALSE(result.fromCache);
    EXPECT_EQ(result.image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/a.png")), 1);
    cache.waitForWrites();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(cache.dataFromDisk(ImageCache::keyForUrl(url)), TestPictures::encoded(Qt::blue));
}

INSTANTIATE_TEST_SUITE_P(Files, ImageDownloaderForeignCacheFileTest,
    ::testing::Values(ForeignCacheFileCase{ "FIFO",
                          [](const QString& path, const QString&) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
        ForeignCacheFileCase{ "LinkToDevZero", [](const QString& path, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), path); } },
        ForeignCacheFileCase{ "LinkToAPictureOfTheUsers", [](const QString& path, const QString& own) { return QFile::link(own, path); } }),
    [](const ::testing::TestParamInfo<ForeignCacheFileCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(ImageDownloaderTest, APictureShownSmallIsKeptSmallInMemoryAndWholeOnDisk)
{
    const QByteArray bytes = TestPictures::encoded(Qt::red, "PNG", QSize(400, 200));
    server.setFile(QStringLiteral("/img/wide.png"), bytes, "image/png");
    const QUrl url(server.baseUrl() + QStringLiteral("img/wide.png"));
    const QString key = ImageCache::keyForUrl(url);

    // Two views at once: one shows it on 50 x 50 pixels, the other wants it whole.
    auto shown = std::make_shared<std::optional<ImageDownloader::Result>>();
    auto whole = std::make_shared<std::optional<ImageDownloader::Result>>();
    downloader.downloadImage(
        url, [shown](const ImageDownloader::Result& r) { *shown = r; }, QSize(50, 50));
    downloader.downloadImage(url, [whole](const ImageDownloader::Result& r) { *whole = r; });
    ASSERT_TRUE(waitUntil([&] { return shown->has_value() && whole->has_value(); }));
    EXPECT_EQ(shown->value().image.size(), QSize(100, 50));
    EXPECT_EQ(whole->value().image.size(), QSize(400, 200));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/wide.png")), 1);
    EXPECT_EQ(cache.dataFromDisk(key), bytes);

    // Asked for small only, the whole picture takes no memory.
    cache.clearMemory();
    auto again = std::make_shared<std::optional<ImageDownloader::Result>>();
    downloader.downloadImage(
        url, [again](const ImageDownloader::Result& r) { *again = r; }, QSize(50, 50));
    ASSERT_TRUE(waitUntil([&] { return again->has_value(); }));
    EXPECT_TRUE(again->value().fromCache);
    EXPECT_EQ(again->value().image.size(), QSize(100, 50));
    EXPECT_EQ(cache.imageFromMemory(ImageCache::keyForShownSize(key, QSize(50, 50))).size(), QSize(100, 50));
    EXPECT_TRUE(cache.imageFromMemory(key).isNull());

    // A photo saved from the address later still comes whole, from the disk.
    const ImageDownloader::Result saved = finish(url);
    EXPECT_TRUE(saved.fromCache);
    EXPECT_EQ(saved.image.size(), QSize(400, 200));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/wide.png")), 1);
}

} // namespace

namespace {

// Bytes of a format other than the four the servers send (JPEG, PNG, GIF, WebP) reach no
// decoder, though Qt would read every one of them, and fail as no picture, from the server and
// from the disk alike; none is kept, and one on the disk is not downloaded again.
struct OtherFormatCase
{
    const char* name;
    QByteArray (*bytes)();
};

class ImageDownloaderOtherFormatTest : public ImageDownloaderTest, public ::testing::WithParamInterface<OtherFormatCase>
{
};

TEST_P(ImageDownloaderOtherFormatTest, FailsAsNoPictureWithoutBeingDecoded)
{
    const QByteArray bytes = GetParam().bytes();
    ASSERT_FALSE(QImage::fromData(bytes).isNull()) << "a picture an installed image plugin reads";
    server.setReply(QStringLiteral("pic"), { .body = bytes, .contentType = "image/png" });

    const ImageDownloader::Result served = finish(QUrl(server.baseUrl() + QStringLiteral("pic")));
    EXPECT_FALSE(served.succeeded());
    EXPECT_TRUE(served.error.contains(QLatin1String("not a JPEG, PNG, GIF or WebP"))) << served.error.toStdString();
    EXPECT_EQ(cache.diskCount(), 0);

    // Left on the disk by an earlier version.
    const QUrl kept(server.baseUrl() + QStringLiteral("kept"));
    ASSERT_TRUE(cache.storeDataOnDisk(ImageCache::keyForUrl(kept), bytes));
    const ImageDownloader::Result fromDisk = finish(kept);
    EXPECT_FALSE(fromDisk.succeeded());
    EXPECT_TRUE(fromDisk.error.contains(QLatin1String("not a JPEG, PNG, GIF or WebP"))) << fromDisk.error.toStdString();
    EXPECT_EQ(server.requestCount(QStringLiteral("kept")), 0);
    EXPECT_EQ(cache.diskCount(), 0);
    EXPECT_EQ(reads, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageDownloaderOtherFormatTest,
    ::testing::Values(OtherFormatCase{ "SVG",
                          [] {
                              return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                                                "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
                          } },
        OtherFormatCase{ "TIFF", [] { return TestPictures::encoded(Qt::red, "TIFF"); } },
        OtherFormatCase{ "BMP", [] { return TestPictures::encoded(Qt::red, "BMP"); } }),
    RowNamed());

// A progressive decoder works over every block of the picture once per scan: a JPEG with its
// scans repeated costs minutes in a few hundred kilobytes. Real encoders write about ten scans;
// beyond kMaximumJpegScans the file is refused before it is decoded.
struct ScansCase
{
    const char* name;
    int scans;
    bool decoded;
};

class ImageDownloaderScansTest : public ImageDownloaderTest, public ::testing::WithParamInterface<ScansCase>
{
};

TEST_P(ImageDownloaderScansTest, AJpegOfMoreScansThanEncodersWriteIsRefused)
{
    const ScansCase& row = GetParam();
    server.setReply(QStringLiteral("scans.jpg"), { .body = TestPictures::progressiveJpeg(row.scans, Qt::blue), .contentType = "image/jpeg" });

    const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("scans.jpg")));
    EXPECT_EQ(result.succeeded(), row.decoded) << result.error.toStdString();
    if (row.decoded)
        EXPECT_TRUE(near(result.image.pixelColor(16, 16), Qt::blue));
    else
        EXPECT_TRUE(result.error.contains(QLatin1String("scans"))) << result.error.toStdString();
    // Refused before a decoder has read any of it.
    EXPECT_EQ(reads, row.decoded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scans, ImageDownloaderScansTest,
    ::testing::Values(ScansCase{ "as an encoder writes them", 10, true }, ScansCase{ "at the limit", ImageDownloader::kMaximumJpegScans, true },
        ScansCase{ "one beyond", ImageDownloader::kMaximumJpegScans + 1, false }, ScansCase{ "repeated thousands of times", 5000, false }),
    RowNamed());

// Qt allocates no picture beyond 128 MB: a whole 9000 x 6000 photo (216 MB at four bytes a pixel)
// would fail to decode, and its copy on the disk be thrown away and downloaded again each time.
TEST_F(ImageDownloaderTest, APictureTooLargeToHoldWholeComesHalvedAndIsNotDownloadedAgain)
{
    server.setFile(QStringLiteral("/img/huge.jpg"), TestPictures::jpegClaiming(QSize(9000, 6000)), "image/jpeg");
    const QUrl url(server.baseUrl() + QStringLiteral("img/huge.jpg"));

    const ImageDownloader::Result first = finish(url);
    ASSERT_TRUE(first.succeeded()) << first.error.toStdString();
    EXPECT_EQ(first.image.size(), QSize(4500, 3000));
    EXPECT_TRUE(near(first.image.pixelColor(2, 2), Qt::red));

    cache.clearMemory();
    const ImageDownloader::Result again = finish(url);
    ASSERT_TRUE(again.succeeded()) << again.error.toStdString();
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.image.size(), QSize(4500, 3000));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/huge.jpg")), 1);
}


// Refused bytes are remembered, each picture for itself: two refused pictures, and the first
// asked for again is refused without a request. A RIFF file that is not WebP (a sound, a video)
// is refused as no picture rather than failing in a decoder as damaged bytes would.
struct RememberedCase
{
    const char* name;
    QByteArray first;
};

class ImageDownloaderRememberedTest : public ImageDownloaderTest, public ::testing::WithParamInterface<RememberedCase>
{
};

TEST_P(ImageDownloaderRememberedTest, TwoRefusedPicturesAreBothRememberedAndTheFirstIsNotFetchedAgain)
{
    server.setReply(QStringLiteral("first"), { .body = GetParam().first, .contentType = "image/webp" });
    server.setReply(QStringLiteral("second"), { .body = TestPictures::encoded(Qt::red, "BMP"), .contentType = "image/png" });
    const QUrl first(server.baseUrl() + QStringLiteral("first"));

    const ImageDownloader::Result refused = finish(first);
    EXPECT_TRUE(refused.error.contains(QLatin1String("not a JPEG"))) << refused.error.toStdString();
    EXPECT_FALSE(finish(QUrl(server.baseUrl() + QStringLiteral("second"))).succeeded());
    const ImageDownloader::Result again = finish(first);
    EXPECT_EQ(again.error, refused.error);
    EXPECT_EQ(server.requestCount(QStringLiteral("first")), 1);
    EXPECT_EQ(reads, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageDownloaderRememberedTest,
    ::testing::Values(RememberedCase{ "BMP", TestPictures::encoded(Qt::blue, "BMP") },
        RememberedCase{ "WAV", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x80\x3e\0\0\2\0\x10\0data\0\0\0\0", 44) },
        RememberedCase{ "AVI", QByteArray("RIFF\x04\0\0\0AVI LIST\x04\0\0\0hdrl", 24) }),
    RowNamed());

// The work budget is a bound a picture may reach: one of exactly the budget reaches the decoder,
// one scan more does not. A restart costs far more than the block it follows: a file whose work
// is mostly restarts, few blocks as its scans are, is judged by them. (Grey, progressive, 8192 x
// 8192: 1,048,576 blocks a scan; a scan restarting after every block has as many restarts.)
struct WorkBudgetCase
{
    const char* name;
    int scans;
    bool reachesTheDecoder;
    int restartingScans = 0; // after the others
};

class ImageDownloaderWorkBudgetTest : public ImageDownloaderTest, public ::testing::WithParamInterface<WorkBudgetCase>
{
};

TEST_P(ImageDownloaderWorkBudgetTest, AJpegOfExactlyTheWorkBudgetIsDecoded)
{
    ASSERT_EQ(64LL * 1048576, ImageDownloader::kMaximumJpegBlockScans);
    // Whole, the picture's pixels and coefficients fill the memory pictures may hold: that bound
    // is not the one tried here.
    downloader.setMemoryBudget(1024LL * 1024 * 1024);
    // Stands in for the decoder, which would take seconds over 64 empty scans.
    downloader.setReading([this](QImageReader&) {
        ++reads;
        return TestPictures::field(Qt::red, 1);
    });
    server.setReply(QStringLiteral("budget.jpg"),
        { .body = TestPictures::restartFilledJpeg(QSize(8192, 8192), GetParam().restartingScans, GetParam().scans), .contentType = "image/jpeg" });

    const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("budget.jpg")));
    EXPECT_EQ(result.succeeded(), GetParam().reachesTheDecoder) << result.error.toStdString();
    if (!GetParam().reachesTheDecoder) {
        EXPECT_TRUE(result.error.contains(QLatin1String("block scans"))) << result.error.toStdString();
    }
    EXPECT_EQ(reads, GetParam().reachesTheDecoder ? 1 : 0);
}

// A progressive colour photo at the pixel limit, shown whole, is read at half its size as the
// decoder halves it for nothing: its coefficients (192 MiB) and 64 MiB of pixels fit in the memory
// pictures may hold, where reading it whole and scaling afterwards would not.
TEST_F(ImageDownloaderTest, AProgressivePhotoAtThePixelLimitShownWholeFitsTheMemoryBudget)
{
    downloader.setReading([this](QImageReader& reader) {
        ++reads;
        EXPECT_EQ(reader.scaledSize(), QSize(4096, 4096));
        return TestPictures::field(Qt::red, 1);
    });
    server.setReply(QStringLiteral("photo.jpg"),
        { .body = TestPictures::withFrameSize(TestPictures::progressiveJpeg(10), QSize(8192, 8192)), .contentType = "image/jpeg" });

    const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("photo.jpg")));
    EXPECT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_EQ(reads, 1);
}

INSTANTIATE_TEST_SUITE_P(Scans, ImageDownloaderWorkBudgetTest,
    ::testing::Values(WorkBudgetCase{ "exactly the budget", 64, true }, WorkBudgetCase{ "a scan beyond", 65, false },
        // 3 and 4 million blocks, 3 and 4 million restarts: 51 and 68 million blocks' work.
        WorkBudgetCase{ "three scans of restarts alone", 0, true, 3 }, WorkBudgetCase{ "four scans of restarts alone", 0, false, 4 }),
    RowNamed());

} // namespace
