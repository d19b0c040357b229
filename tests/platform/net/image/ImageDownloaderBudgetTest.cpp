// What the downloader holds against servers that never end: one memory budget over every picture
// in flight, whatever host it comes from, a deadline of its own for each fetch, and a reply stopped
// at the size limit remembered so that it is not downloaded again.
#include "TestPictures.h"
#include "support/ManualClock.h"
#include "support/PeakMemory.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

using Outcome = std::shared_ptr<std::optional<ImageDownloader::Result>>;

class ImageDownloaderBudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(folder.isValid());
        server.setReply(QStringLiteral("other.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    }

    Outcome start(const QUrl& url)
    {
        auto outcome = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(url, [outcome](const ImageDownloader::Result& result) { *outcome = result; });
        return outcome;
    }

    QUrl other() const { return QUrl(server.baseUrl() + QStringLiteral("other.png")); }

    TestServer server;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    ImageDownloader downloader{ &cache };
};

// A reply of junk without a length and without an end, as fast as the test's loop writes it.
ScriptedReply endless()
{
    ScriptedReply reply{ .body = QByteArray(64 * 1024, 'x'), .contentType = "image/jpeg" };
    reply.trickle = { 64 * 1024, 1, true };
    return reply;
}

// Qt opens six connections to a host at most, and none limits how many hosts: 30 hosts on the
// loopback, 127.0.0.2 to 127.0.0.31, each with a picture that never ends, asked for in one list.
TEST_F(ImageDownloaderBudgetTest, PicturesFromManyHostsAreHeldToOneBudgetAndNoneIsLost)
{
    constexpr int kHosts = 30;
    constexpr qint64 kLimit = 4 * kMegabyte;
    constexpr qint64 kBudget = 24 * kMegabyte;
    downloader.setMaximumBytes(kLimit);
    downloader.setMemoryBudget(kBudget);
    std::vector<std::unique_ptr<TestServer>> hosts;
    QList<QUrl> pictures;
    for (int host = 0; host < kHosts; ++host) {
        hosts.push_back(std::make_unique<TestServer>());
        ASSERT_TRUE(hosts.back()->listen(QHostAddress(quint32(0x7f000002 + host)))) << "127.0.0." << host + 2;
        hosts.back()->setReply(QStringLiteral("endless.jpg"), endless());
        pictures << QUrl(hosts.back()->baseUrl() + QStringLiteral("endless.jpg"));
    }

    PeakMemory::Sampled resident;
    qint64 mostHeld = 0;
    int mostInFlight = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        resident.sample();
        mostHeld = std::max(mostHeld, downloader.memoryHeld());
        int inFlight = 0;
        for (const auto& host : hosts)
            inFlight += host->openConnectionCount();
        mostInFlight = std::max(mostInFlight, inFlight);
    });
    sampler.start(5);
    QList<Outcome> outcomes;
    for (const QUrl& picture : std::as_const(pictures))
        outcomes << start(picture);
    const Outcome served = start(other());

    ASSERT_TRUE(waitUntil(
        [&] { return served->has_value() && std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o->has_value(); }); },
        120000));
    sampler.stop();
    // Each was fetched in its turn and stopped at the limit; the other picture came all the same.
    for (const Outcome& outcome : std::as_const(outcomes))
        EXPECT_TRUE((*outcome)->error.contains(QLatin1String("larger"))) << (*outcome)->error.toStdString();
    EXPECT_TRUE((*served)->succeeded()) << (*served)->error.toStdString();
    EXPECT_LE(mostHeld, kBudget);
    // A closed connection counts until the server's loop has disposed of it.
    EXPECT_LE(mostInFlight, kBudget / kLimit + 2);
    // What the process held: the budget and what Qt, the sockets and the thirty servers hold
    // besides (44 MB in a sanitized build; 160 MB with no budget).
    EXPECT_LT(resident.growth(), kBudget + 32 * kMegabyte) << resident.growth() / kMegabyte << " MB";
    EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() == 0; }));
    for (const auto& host : hosts)
        EXPECT_EQ(host->requestCount(QStringLiteral("endless.jpg")), 1);
}

// A picture stopped at the size limit would be as large again: shown again, it is refused at once.
TEST_F(ImageDownloaderBudgetTest, APictureStoppedAtTheSizeLimitIsNotDownloadedAgain)
{
    downloader.setMaximumBytes(256 * 1024);
    server.setReply(QStringLiteral("endless.jpg"), endless());
    const QUrl url(server.baseUrl() + QStringLiteral("endless.jpg"));

    for (int shown = 0; shown < 3; ++shown) {
        const Outcome outcome = start(url);
        ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
        EXPECT_TRUE((*outcome)->error.contains(QLatin1String("larger"))) << shown << ": " << (*outcome)->error.toStdString();
    }
    EXPECT_EQ(server.requestCount(QStringLiteral("endless.jpg")), 1);
    EXPECT_EQ(cache.diskCount(), 0);
}

class ImageDownloaderDeadlineTest : public ImageDownloaderBudgetTest
{
protected:
    ManualClock clock;
};

// Each byte starts the transfer time-out again: only the fetch's own deadline ends a reply that
// drips one byte at a time.
TEST_F(ImageDownloaderDeadlineTest, APictureThatDripsEndsByItsDeadline)
{
    ScriptedReply drip{ .body = QByteArray(1024, 'x'), .contentType = "image/png" };
    drip.trickle = { 1, 100, true };
    server.setReply(QStringLiteral("drip.png"), drip);
    const Outcome outcome = start(QUrl(server.baseUrl() + QStringLiteral("drip.png")));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("drip.png"), 1));
    const int connection = server.lastRequest(QStringLiteral("drip.png")).connection;

    clock.advance(ImageDownloader::kDefaultDeadlineMs - 1);
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_FALSE(outcome->has_value());
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE((*outcome)->error.contains(QLatin1String("longer"))) << (*outcome)->error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(connection); }));

    // Not refused: a slow network may bring it next time. Other pictures are served meanwhile.
    const Outcome served = start(other());
    ASSERT_TRUE(waitUntil([&] { return served->has_value(); }));
    EXPECT_TRUE((*served)->succeeded()) << (*served)->error.toStdString();
    EXPECT_TRUE(cache.refusalFor(ImageCache::keyForUrl(QUrl(server.baseUrl() + QStringLiteral("drip.png")))).isEmpty());
}

} // namespace
