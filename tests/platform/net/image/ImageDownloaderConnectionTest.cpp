// What the downloader does with the connection of a picture it no longer wants: one cancelled by
// every waiter, and one whose announced size or whose bytes pass the limit.
#include "TestPictures.h"
#include "support/FloodServer.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include "platform/net/ReplySizeLimit.h"
#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QPointer>

namespace {

class ImageDownloaderConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(folder.isValid());
    }

    TestServer server;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    ImageDownloader downloader{ &cache };
};

TEST_F(ImageDownloaderConnectionTest, ACancelledDownloadClosesItsConnection)
{
    // The server keeps the connection open with half the picture sent.
    server.setReply(QStringLiteral("slow.png"),
        { .body = TestPictures::encoded(Qt::red, "PNG", 200), .contentType = "image/png", .drop = ScriptedReply::Drop::Stall });
    bool completed = false;
    const ImageDownloader::Ticket ticket
        = downloader.downloadImage(QUrl(server.baseUrl() + QStringLiteral("slow.png")), [&](const ImageDownloader::Result&) { completed = true; });
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("slow.png"), 1));
    const int connection = server.lastRequest(QStringLiteral("slow.png")).connection;
    EXPECT_FALSE(server.isConnectionClosed(connection));

    downloader.cancel(ticket);
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(connection); }));
    EXPECT_FALSE(completed);
}

TEST_F(ImageDownloaderConnectionTest, APictureAnnouncedLargerThanTheLimitIsDroppedOnItsHeader)
{
    // The server announces the whole size, sends less than the limit and then nothing more: only
    // the announced size can tell the downloader to give up.
    const QByteArray big = TestPictures::encoded(Qt::red, "PNG", 400);
    server.setReply(QStringLiteral("big.png"), { .body = big, .contentType = "image/png", .drop = ScriptedReply::Drop::Stall });
    downloader.setMaximumBytes(big.size() - 1);

    std::optional<ImageDownloader::Result> result;
    downloader.downloadImage(QUrl(server.baseUrl() + QStringLiteral("big.png")), [&](const ImageDownloader::Result& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); })) << "still waiting for the rest of the body";
    EXPECT_FALSE(result->succeeded());
    EXPECT_TRUE(result->error.contains(QLatin1String("larger"))) << result->error.toStdString();
    const int connection = server.lastRequest(QStringLiteral("big.png")).connection;
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(connection); }));
    EXPECT_EQ(cache.diskCount(), 0);
}

struct StreamedRow
{
    const char* name;
    bool chunked;
};

class ImageDownloaderStreamedTest : public ImageDownloaderConnectionTest, public ::testing::WithParamInterface<StreamedRow>
{
};

TEST_P(ImageDownloaderStreamedTest, APictureStreamedPastTheLimitIsDroppedAtTheArrivalThatPassesIt)
{
    // No length announced and no end: only the bytes that come can tell the downloader to give
    // up, and they come faster than Qt reports progress; chunked, as fast as the client takes them.
    constexpr qint64 kLimit = 256 * 1024;
    ScriptedReply drip{ .body = QByteArray(1024, 'x'), .contentType = "image/png" };
    drip.trickle = GetParam().chunked ? ScriptedReply::Trickle{ 64 * 1024, 1, true, true } : ScriptedReply::Trickle{ 16 * 1024, 5, true };
    server.setReply(QStringLiteral("endless.png"), drip);
    downloader.setMaximumBytes(kLimit);

    std::optional<ImageDownloader::Result> result;
    downloader.downloadImage(QUrl(server.baseUrl() + QStringLiteral("endless.png")), [&](const ImageDownloader::Result& r) { result = r; });
    QPointer<QNetworkReply> reply;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QNetworkReply*> replies = downloader.findChildren<QNetworkReply*>();
        reply = replies.size() == 1 ? replies.first() : nullptr;
        return !reply.isNull();
    }));
    // What the reply holds once the downloader has dealt with each arrival.
    qint64 peak = 0;
    QObject watch;
    QObject::connect(reply, &QNetworkReply::readyRead, &watch, [&] { peak = qMax(peak, reply ? ReplySizeLimit::heldBytes(reply) : 0); });

    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->succeeded());
    EXPECT_TRUE(result->error.contains(QLatin1String("larger"))) << result->error.toStdString();
    EXPECT_LE(peak, kLimit);
    const int connection = server.lastRequest(QStringLiteral("endless.png")).connection;
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(connection); }));
    EXPECT_EQ(cache.diskCount(), 0);
}

// A picture without a length written faster than the downloader reads, from a server thread of
// its own: what the downloader's process takes off the connection is held to the limit, however
// far its event loop is behind (counted without the kernel's buffers between the two).
TEST_F(ImageDownloaderConnectionTest, AChunkedPictureWrittenFasterThanTheDownloaderReadsIsHeldToTheLimit)
{
    FloodServer flood("image/png");
    ASSERT_TRUE(flood.listen());
    std::optional<ImageDownloader::Result> result;
    downloader.downloadImage(QUrl(flood.baseUrl() + QStringLiteral("flood.png")), [&](const ImageDownloader::Result& r) { result = r; });

    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->succeeded());
    EXPECT_TRUE(result->error.contains(QLatin1String("larger"))) << result->error.toStdString();
    ASSERT_TRUE(waitUntil([&] { return flood.connectionCount() == 1 && flood.isConnectionClosed(0); }));
    const qint64 limit = ImageDownloader::kDefaultMaximumBytes;
    EXPECT_LE(flood.bytesTaken(0), mostTakenUnder(limit)) << flood.bytesTaken(0) / 1024 << " KB taken";
    EXPECT_EQ(cache.diskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, ImageDownloaderStreamedTest,
    ::testing::Values(StreamedRow{ "WithoutLength", false }, StreamedRow{ "Chunked", true }),
    [](const ::testing::TestParamInfo<StreamedRow>& info) { return std::string(info.param.name); });

} // namespace
