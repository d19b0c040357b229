// Servers that send nothing, or drip: the stream ends with the player's error by the demuxer's
// deadline, counted on the test's clock; and by the application's own deadline, whatever the media
// program's beat says.
#include "LogCapture.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <atomic>
#include <chrono>

namespace {

// The demuxer's clock, moved on by the test; read on the demuxer's thread, after the player may
// be gone.
struct MovedClock
{
    std::atomic<qint64> movedMs{ 0 };
};

struct SilentRow
{
    const char* name;
    ScriptedReply::Trickle trickle;
};

class StreamPlayerDeadlineTest : public PlayerTestFixture, public ::testing::WithParamInterface<SilentRow>
{
};

TEST_P(StreamPlayerDeadlineTest, EndsWithItsErrorThirtySecondsAfterTheLastPacket)
{
    // Never sent (a gate nobody opens), or one byte at a time without end.
    ReplyGate closed;
    ScriptedReply reply{ .body = "#", .contentType = "application/vnd.apple.mpegurl", .trickle = GetParam().trickle };
    if (reply.trickle.bytes == 0)
        reply.gate = &closed;
    server.setReply(QStringLiteral("silent/index.m3u8"), reply);
    auto clock = std::make_shared<MovedClock>();
    StreamPlayerOptions options = roomOptions();
    options.setDemuxerClock([clock] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(clock->movedMs.load()); });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("silent/index.m3u8"), options);
    played->prepare();
    played->play();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("silent/index.m3u8"), 1));
    clock->movedMs = 29'000;
    EXPECT_FALSE(waitUntil([&] { return finished(); }, 300)) << events.join(' ').toStdString();

    clock->movedMs = 31'000;
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("no packet for 30 s"))) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, StreamPlayerDeadlineTest,
    ::testing::Values(SilentRow{ "accepting and never sending", {} }, SilentRow{ "dripping a byte every 20 ms", { 1, 20, true, false } }),
    RowNamed());

class StreamPlayerOpeningDeadlineTest : public PlayerTestFixture
{
};

// The program beats on while its demuxer waits (its own deadline runs on real time here): the
// application's deadline alone ends the stream, on the test's clock.
TEST_F(StreamPlayerOpeningDeadlineTest, AStreamThatShowsNothingEndsWithTheErrorThirtySecondsAfterOpening)
{
    ReplyGate closed;
    server.setReply(QStringLiteral("silent/index.m3u8"), ScriptedReply{ .body = "#", .contentType = "application/vnd.apple.mpegurl", .gate = &closed });
    auto clock = std::make_shared<MovedClock>();
    const auto start = std::chrono::steady_clock::now();
    StreamPlayerOptions options = roomOptions();
    options.setProgressClock([clock, start] { return start + std::chrono::milliseconds(clock->movedMs.load()); });

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("silent/index.m3u8"), options);
    played->prepare();
    played->play();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("silent/index.m3u8"), 1));
    clock->movedMs = 29'900;
    EXPECT_FALSE(waitUntil([&] { return finished(); }, 300)) << events.join(' ').toStdString();

    clock->movedMs = 30'000;
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().join(' ').toStdString(), "state:stopped finish:1");
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QStringLiteral("nothing shown within 30 s of opening"))) << failure.toStdString();
}

} // namespace
