// The downloader on its own: what it decodes, which addresses it refuses, and how it guards the
// caches against bad bytes.
#include "TestPictures.h"
#include "support/TestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, 5000));
        return result->value_or(ImageDownloader::Result{});
    }

    TestServer server;
    QTemporaryDir folder;
    ImageCache cache{folder.filePath(QStringLiteral("cache"))};
    ImageDownloader downloader{&cache};
};

TEST_F(ImageDownloaderTest, DecodesTheCommonFormatsFromTheirBytes)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QColor color;
    } cases[] = {
        {"PNG", TestPictures::encoded(Qt::red, "PNG"), Qt::red},
        {"JPEG", TestPictures::encoded(Qt::blue, "JPEG"), Qt::blue},
        {"WebP", TestPictures::encoded(Qt::green, "WEBP"), Qt::green},
        {"GIF, first frame", TestPictures::twoFrameGif(), Qt::red},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ASSERT_FALSE(testCase.bytes.isEmpty());
        // Labelled wrongly on purpose: the bytes decide.
        server.setReply(QStringLiteral("pic"), {.body = testCase.bytes, .contentType = "application/octet-stream"});
        cache.clearMemory();
        cache.clearDisk();

        const ImageDownloader::Result result = finish(QUrl(server.baseUrl() + QStringLiteral("pic")));
        ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
        EXPECT_TRUE(near(result.image.pixelColor(0, 0), testCase.color));
    }
}

TEST_F(ImageDownloaderTest, RefusesEveryAddressButHttpAndHttps)
{
    server.setFile(QStringLiteral("/img/a.png"), TestPictures::encoded(Qt::red), "image/png");
    const QString picturePath = folder.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(TestPictures::field(Qt::red).save(picturePath, "PNG"));
    const QString hostAndPort = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QString addresses[] = {
        QUrl::fromLocalFile(picturePath).toString(),
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(TestPictures::encoded(Qt::red).toBase64()),
        QStringLiteral("ftp://%1/img/a.png").arg(hostAndPort),
        QStringLiteral("ws://%1/img/a.png").arg(hostAndPort),
        QStringLiteral("//%1/img/a.png").arg(hostAndPort),
        QStringLiteral("img/a.png"),
        QStringLiteral("http:///img/a.png"),
        QStringLiteral("http://[::1/img/a.png"),
        QString(),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.left(60).toStdString());
        const ImageDownloader::Result result = finish(QUrl(address));
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(result.error.isEmpty());
    }
    QTest::qWait(50);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(cache.diskCount(), 0);
    EXPECT_TRUE(ImageDownloader::isFetchable(QUrl(QStringLiteral("HTTPS://example.org/a.png"))));
}

TEST_F(ImageDownloaderTest, BodyBeyondTheLimitFailsAndIsNotKept)
{
    const QByteArray big = TestPictures::encoded(Qt::red, "PNG", 400);
    server.setReply(QStringLiteral("big.png"), {.body = big, .contentType = "image/png"});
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

}
