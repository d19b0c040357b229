// What the downloader holds against servers that never end: one memory budget over every picture
// in flight, whatever host it comes from, charged as the bytes come, a deadline of its own for each
// fetch, and a reply stopped at the size limit remembered so that it is not downloaded again.
#include "TestPictures.h"
#include "support/KernelTcpTable.h"
#include "support/ManualClock.h"
#include "support/PeakMemory.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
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
// A transfer time-out no test reaches: what holds a stalled picture is the test's doing.
constexpr int kNeverMs = 600000;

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

    Outcome start(const QUrl& url, ImageDownloader::InView inView = {})
    {
        auto outcome = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(
            url, [outcome](const ImageDownloader::Result& result) { *outcome = result; }, {}, ImageFit::Cover, std::move(inView));
        return outcome;
    }

    // A server of its own on 127.0.0.`last`: a host of its own.
    TestServer* host(int last)
    {
        servers.push_back(std::make_unique<TestServer>());
        EXPECT_TRUE(servers.back()->listen(QHostAddress(quint32(0x7f000000 + last)))) << "127.0.0." << last;
        return servers.back().get();
    }

    QUrl other() const { return QUrl(server.baseUrl() + QStringLiteral("other.png")); }

    // Most of a megabyte at once, then a byte every tenth of a second, without end.
    static ScriptedReply drippingAfterMostOfAMegabyte()
    {
        ScriptedReply reply{ .body = "x", .contentType = "image/png" };
        reply.trickle = { 1, 100, true, false, QByteArray(800 * 1024, 'x') };
        return reply;
    }

    // Most of a megabyte of 1.6 announced, then nothing, the connection held open.
    static ScriptedReply stalledAfterMostOfAMegabyte()
    {
        return { .body = QByteArray(1600 * 1024, 'x'), .contentType = "image/png", .drop = ScriptedReply::Drop::Stall };
    }

    QUrl holdingUrl() const { return QUrl(servers.at(0)->baseUrl() + QStringLiteral("holding.png")); }

    // On a budget of 3.5 MB and a limit of 2 MB, a download from 127.0.0.2 answered with
    // `holdingReply`, which holds 1.8 MB of room once its first 800 KB came; then a picture of 1.6
    // MB from 127.0.0.3, shown small, whose download has room for a part of it only, that part
    // taken. The picture's outcome.
    Outcome startHeldBack(const ScriptedReply& holdingReply, ImageDownloader::Ticket* holdingTicket, Outcome* holdingOutcome = nullptr)
    {
        downloader.setMaximumBytes(2 * kMegabyte);
        downloader.setMemoryBudget(7 * kMegabyte / 2);
        TestServer* holding = host(2);
        holding->setReply(QStringLiteral("holding.png"), holdingReply);
        auto held = std::make_shared<std::optional<ImageDownloader::Result>>();
        *holdingTicket = downloader.downloadImage(holdingUrl(), [held](const ImageDownloader::Result& result) { *held = result; });
        if (holdingOutcome)
            *holdingOutcome = held;
        EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() > 3 * kMegabyte / 2; }, 60000));

        TestServer* large = host(3);
        large->setReply(QStringLiteral("large.png"), { .body = TestPictures::noisePng(730), .contentType = "image/png" });
        auto outcome = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(
            QUrl(large->baseUrl() + QStringLiteral("large.png")), [outcome](const ImageDownloader::Result& result) { *outcome = result; },
            QSize(100, 100));
        EXPECT_TRUE(large->waitForRequests(QStringLiteral("large.png"), 1, 60000));
        return outcome;
    }

    int largeRequests() const { return servers.at(1)->requestCount(QStringLiteral("large.png")); }

    TestServer server;
    std::vector<std::unique_ptr<TestServer>> servers;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    ImageDownloader downloader{ &cache };
};

// Half a picture and then nothing, the connection held open.
ScriptedReply stalled()
{
    return { .body = TestPictures::encoded(Qt::red, "PNG", 64), .contentType = "image/png", .drop = ScriptedReply::Drop::Stall };
}

bool done(const Outcome& outcome) { return outcome->has_value(); }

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
    constexpr int kFetches = 20;
    constexpr qint64 kLimit = 4 * kMegabyte;
    constexpr qint64 kBudget = 24 * kMegabyte;
    downloader.setMaximumBytes(kLimit);
    downloader.setMemoryBudget(kBudget);
    downloader.setMaximumFetches(kFetches);
    std::vector<std::unique_ptr<TestServer>> hosts;
    std::vector<KernelTcpTable::End> ends;
    QList<QUrl> pictures;
    for (int host = 0; host < kHosts; ++host) {
        hosts.push_back(std::make_unique<TestServer>());
        const quint32 address = 0x7f000002 + host;
        ASSERT_TRUE(hosts.back()->listen(QHostAddress(address))) << "127.0.0." << host + 2;
        hosts.back()->setReply(QStringLiteral("endless.jpg"), endless());
        pictures << QUrl(hosts.back()->baseUrl() + QStringLiteral("endless.jpg"));
        ends.push_back({ address, hosts.back()->port() });
    }

    PeakMemory::Sampled resident;
    qint64 mostHeld = 0;
    int mostInFlight = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        resident.sample();
        mostHeld = std::max(mostHeld, downloader.memoryHeld());
        // Counted by the kernel: the servers' own loop, busy writing, sees a connection closed late.
        mostInFlight = std::max(mostInFlight, KernelTcpTable::establishedTo(ends));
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
    // A fetch's connection closes before its place is given to the next.
    EXPECT_GT(mostInFlight, 0);
    EXPECT_LE(mostInFlight, kFetches);
    // What the process held: the budget and what Qt, the sockets, the thirty servers and the
    // sanitizer's quarantine hold besides (44 MB in a sanitized build on a quiet machine, up to 61
    // with every core taken, when the bodies let go wait longer for the pool thread that frees
    // them; 160 MB with no budget).
    EXPECT_LT(resident.growth(), kBudget + 48 * kMegabyte) << resident.growth() / kMegabyte << " MB";
    EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() == 0; }));
    for (const auto& host : hosts)
        EXPECT_EQ(host->requestCount(QStringLiteral("endless.jpg")), 1);
}

// A host whose pictures never end holds no more than its share of the room: the others' pictures
// come at once, however many of its own wait.
TEST_F(ImageDownloaderBudgetTest, AHostPastItsShareWaitsOnItselfAndAnotherHostsPictureComes)
{
    constexpr qint64 kLimit = 4 * kMegabyte;
    downloader.setMaximumBytes(kLimit);
    downloader.setMemoryBudget(24 * kMegabyte);
    downloader.setTimeout(kNeverMs);
    TestServer* slow = host(2);
    TestServer* other = host(3);
    QList<Outcome> stuck;
    for (int i = 0; i < 10; ++i) {
        slow->setReply(QStringLiteral("stalled-%1.png").arg(i), stalled());
        stuck << start(QUrl(slow->baseUrl() + QStringLiteral("stalled-%1.png").arg(i)));
    }
    const int share = int(downloader.hostShare() / kLimit);
    ASSERT_LT(share, 10);
    ASSERT_TRUE(waitUntil([&] { return slow->openConnectionCount() == share; }, 60000));

    other->setReply(QStringLiteral("normal.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    const Outcome normal = start(QUrl(other->baseUrl() + QStringLiteral("normal.png")));
    ASSERT_TRUE(waitUntil([&] { return done(normal); }, 60000));
    EXPECT_TRUE((*normal)->succeeded()) << (*normal)->error.toStdString();
    EXPECT_TRUE(std::none_of(stuck.begin(), stuck.end(), done));
    EXPECT_EQ(slow->openConnectionCount(), share);
    EXPECT_LE(downloader.memoryHeld(), downloader.memoryBudget());
}

// When a place is made, a picture in view is fetched before one asked for earlier that is not.
TEST_F(ImageDownloaderBudgetTest, APictureInViewIsFetchedBeforeOneThatIsNot)
{
    downloader.setMaximumFetches(2);
    downloader.setTimeout(kNeverMs);
    // Two hosts hold the places, one download each.
    QList<ImageDownloader::Ticket> holding;
    for (int last : { 2, 3 }) {
        TestServer* stalling = host(last);
        stalling->setReply(QStringLiteral("stalled.png"), stalled());
        holding << downloader.downloadImage(QUrl(stalling->baseUrl() + QStringLiteral("stalled.png")), [](const ImageDownloader::Result&) {});
        ASSERT_TRUE(stalling->waitForRequests(QStringLiteral("stalled.png"), 1, 60000));
    }
    TestServer* away = host(4);
    away->setReply(QStringLiteral("away.png"), stalled());
    const Outcome scrolledAway = start(QUrl(away->baseUrl() + QStringLiteral("away.png")), [] { return false; });
    TestServer* shown = host(5);
    shown->setReply(QStringLiteral("shown.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    const Outcome inView = start(QUrl(shown->baseUrl() + QStringLiteral("shown.png")), [] { return true; });
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(shown->requestCount(QStringLiteral("shown.png")), 0) << "no place yet";

    downloader.cancel(holding.first());
    ASSERT_TRUE(waitUntil([&] { return done(inView); }, 60000));
    EXPECT_TRUE((*inView)->succeeded()) << (*inView)->error.toStdString();
    EXPECT_EQ(away->requestCount(QStringLiteral("away.png")), 0);
}

// Servers that send a few bytes and stall, though they announce a picture at the size limit, and
// servers that drip a byte every five seconds, on 39 hosts: each holds only the room of what it
// sent, and a picture from another host comes at once. Held for what they announced, nineteen
// would take the whole budget until their time-out.
TEST_F(ImageDownloaderBudgetTest, SlowServersHoldTheRoomOfWhatTheySentAndAnotherHostsPictureComesAtOnce)
{
    constexpr int kStalled = 19;
    constexpr int kDripping = 20;
    downloader.setTimeout(kNeverMs);
    downloader.setDeadline(kNeverMs);
    ScriptedReply announcing = stalled();
    announcing.extraHeaders = { { "Content-Length", QByteArray::number(ImageDownloader::kDefaultMaximumBytes - 1) } };
    ScriptedReply drip{ .body = QByteArray(1024, 'x'), .contentType = "image/png" };
    drip.trickle = { 1, 5000, true };
    QList<Outcome> slow;
    for (int last = 2; last < 2 + kStalled + kDripping; ++last) {
        TestServer* slowHost = host(last);
        slowHost->setReply(QStringLiteral("slow.png"), last < 2 + kStalled ? announcing : drip);
        slow << start(QUrl(slowHost->baseUrl() + QStringLiteral("slow.png")));
    }
    for (const auto& slowHost : servers)
        ASSERT_TRUE(slowHost->waitForRequests(QStringLiteral("slow.png"), 1, 60000));

    const Outcome served = start(other());
    ASSERT_TRUE(waitUntil([&] { return done(served); }, 10000));
    EXPECT_TRUE((*served)->succeeded()) << (*served)->error.toStdString();
    EXPECT_TRUE(std::none_of(slow.begin(), slow.end(), done));
    RecordProperty("heldBytes", QByteArray::number(downloader.memoryHeld()).toStdString());
    EXPECT_LT(downloader.memoryHeld(), (kStalled + kDripping) * kMegabyte / 2);
}

// A download whose arrival finds no room waits for it, its connection held, and counts no stall
// meanwhile: once the room is given back it reads on, and its picture comes from its one request.
TEST_F(ImageDownloaderBudgetTest, ADownloadHeldBackForRoomReadsOnOnceRoomIsGivenBack)
{
    constexpr int kStallMs = 300;
    downloader.setTimeout(kStallMs);
    ImageDownloader::Ticket held = 0;
    const Outcome outcome = startHeldBack(drippingAfterMostOfAMegabyte(), &held);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(waitUntil([&] { return done(outcome) || downloader.memoryHeld() > downloader.memoryBudget(); }, 5 * kStallMs))
        << (done(outcome) ? (*outcome)->error.toStdString() : std::string("past the budget"));

    downloader.cancel(held);
    ASSERT_TRUE(waitUntil([&] { return done(outcome); }, 60000));
    EXPECT_TRUE((*outcome)->succeeded()) << (*outcome)->error.toStdString();
    EXPECT_EQ(largeRequests(), 1);
}

// A server that sent much and then nothing holds the room of what it sent: while another picture
// waits for that room, it is given up once it has been idle for a while, not at its stall
// time-out, and the picture comes. It was cut short for the others, so it is not remembered as
// refused: asked for again, it is fetched again.
TEST_F(ImageDownloaderBudgetTest, AServerIdleWhileAnotherPictureWaitsForItsRoomIsGivenUp)
{
    downloader.setTimeout(kNeverMs);
    ImageDownloader::Ticket held = 0;
    Outcome holding;
    QElapsedTimer waited;
    waited.start();
    const Outcome outcome = startHeldBack(stalledAfterMostOfAMegabyte(), &held, &holding);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(waitUntil([&] { return done(outcome); }, 30000));
    EXPECT_TRUE((*outcome)->succeeded()) << (*outcome)->error.toStdString();
    EXPECT_GE(waited.elapsed(), ImageDownloader::kIdleWhileOthersWaitMs);
    ASSERT_TRUE(done(holding));
    EXPECT_TRUE((*holding)->error.contains(QLatin1String("idle"))) << (*holding)->error.toStdString();

    start(holdingUrl());
    EXPECT_TRUE(servers.at(0)->waitForRequests(QStringLiteral("holding.png"), 2, 60000));
}

// Two pictures, each of which fits the room alone but not both at once, from two hosts: room is
// given only where one of them can still reach its end, so both come, one after the other, from
// one request each, where each taking half would leave both waiting for good.
TEST_F(ImageDownloaderBudgetTest, TwoPicturesThatFitOnlyOneAtATimeBothCome)
{
    downloader.setMaximumBytes(2 * kMegabyte);
    downloader.setMemoryBudget(7 * kMegabyte / 2);
    QList<Outcome> outcomes;
    QList<TestServer*> hosts;
    for (int last : { 2, 3 }) {
        hosts << host(last);
        hosts.last()->setReply(QStringLiteral("large.png"), { .body = TestPictures::noisePng(730 + last), .contentType = "image/png" });
        auto outcome = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(
            QUrl(hosts.last()->baseUrl() + QStringLiteral("large.png")),
            [outcome](const ImageDownloader::Result& result) { *outcome = result; }, QSize(100, 100));
        outcomes << outcome;
    }
    ASSERT_TRUE(waitUntil([&] { return std::all_of(outcomes.begin(), outcomes.end(), done); }, 20000));
    for (const Outcome& outcome : std::as_const(outcomes))
        EXPECT_TRUE((*outcome)->succeeded()) << (*outcome)->error.toStdString();
    for (TestServer* large : std::as_const(hosts))
        EXPECT_EQ(large->requestCount(QStringLiteral("large.png")), 1);
    EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() == 0; }));
}

// A decode is judged against the budget set: one needing more than it is refused at once, never
// left waiting for room that cannot come.
TEST_F(ImageDownloaderBudgetTest, ADecodeNeedingMoreThanTheBudgetSetIsRefused)
{
    downloader.setMaximumBytes(kMegabyte);
    downloader.setMemoryBudget(2 * kMegabyte);
    // 1024 x 1024 pixels decoded whole hold 4 MB; its file, one colour, a few kilobytes.
    server.setReply(QStringLiteral("large.jpg"), { .body = TestPictures::encoded(Qt::red, "JPEG", 1024), .contentType = "image/jpeg" });
    const Outcome outcome = start(QUrl(server.baseUrl() + QStringLiteral("large.jpg")));
    ASSERT_TRUE(waitUntil([&] { return done(outcome); }, 60000));
    EXPECT_TRUE((*outcome)->error.contains(QLatin1String("beyond what pictures may hold"))) << (*outcome)->error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return downloader.memoryHeld() == 0; }, 60000));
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
// drips one byte at a time. Asked for again, it would hold its room as long again: it is
// remembered as refused, as a picture too large is.
TEST_F(ImageDownloaderDeadlineTest, APictureThatDripsEndsByItsDeadlineAndIsNotFetchedAgain)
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

    const Outcome again = start(QUrl(server.baseUrl() + QStringLiteral("drip.png")));
    ASSERT_TRUE(waitUntil([&] { return again->has_value(); }));
    EXPECT_EQ((*again)->error, (*outcome)->error);
    EXPECT_EQ(server.requestCount(QStringLiteral("drip.png")), 1);
    const Outcome served = start(other());
    ASSERT_TRUE(waitUntil([&] { return served->has_value(); }));
    EXPECT_TRUE((*served)->succeeded()) << (*served)->error.toStdString();
}

// A download held back for room at its deadline was not slow by its own doing: it is given the time
// it waited once more, and its picture comes once room is given back. The download that held the
// room, dripping, ends by its deadline.
TEST_F(ImageDownloaderDeadlineTest, ADownloadHeldBackForRoomIsGivenTheTimeItWaitedPastItsDeadline)
{
    ImageDownloader::Ticket held = 0;
    Outcome holding;
    const Outcome outcome = startHeldBack(drippingAfterMostOfAMegabyte(), &held, &holding);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(waitUntil([&] { return done(outcome); }, 500));

    clock.advance(ImageDownloader::kDefaultDeadlineMs);
    ASSERT_TRUE(waitUntil([&] { return done(outcome) && done(holding); }, 60000));
    EXPECT_TRUE((*holding)->error.contains(QLatin1String("longer"))) << (*holding)->error.toStdString();
    EXPECT_TRUE((*outcome)->succeeded()) << (*outcome)->error.toStdString();
    EXPECT_EQ(largeRequests(), 1);
}

// A picture whose bytes stop coming ends by the transfer time-out, and is remembered as refused.
TEST_F(ImageDownloaderBudgetTest, APictureThatStallsEndsByTheTransferTimeOutAndIsNotFetchedAgain)
{
    downloader.setTimeout(200);
    server.setReply(QStringLiteral("stalled.png"), stalled());
    const QUrl url(server.baseUrl() + QStringLiteral("stalled.png"));
    const Outcome outcome = start(url);
    ASSERT_TRUE(waitUntil([&] { return done(outcome); }, 60000));
    EXPECT_TRUE((*outcome)->error.contains(QLatin1String("stalled"))) << (*outcome)->error.toStdString();

    const Outcome again = start(url);
    ASSERT_TRUE(waitUntil([&] { return done(again); }, 60000));
    EXPECT_EQ((*again)->error, (*outcome)->error);
    EXPECT_EQ(server.requestCount(QStringLiteral("stalled.png")), 1);
}

} // namespace
