// A stop, a shutdown or the player's end while its media program does not answer (stopped, as a
// program busy inside FFmpeg with a hostile stream answers nothing): each returns at once, and
// the program is gone.
#include "MachineLoad.h"
#include "MediaPrograms.h"
#include "PlayerTestFixture.h"
#include "RowName.h"


#include <csignal>
#include <functional>

namespace {

struct StopRow
{
    const char* name;
    std::function<void(std::unique_ptr<FFmpegStreamPlayer>&)> stop;
};

class StreamPlayerStopTest : public PlayerTestFixture, public ::testing::WithParamInterface<StopRow>
{
};

TEST_P(StreamPlayerStopTest, ReturnsWhileTheProgramAnswersNothingAndTheProgramEnds)
{
    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying(); }, MachineLoad::scaled(5000)));
    const pid_t program = MediaPrograms::newOne(before);
    ASSERT_NE(program, 0);
    ASSERT_EQ(::kill(program, SIGSTOP), 0);

    // A stop that asked the program and waited for its answer would wait for as long as it is
    // stopped: here, for ever, which the test's time-out reports.
    GetParam().stop(player);

    EXPECT_TRUE(waitUntil([&] { return !MediaPrograms::running().contains(program); }, MachineLoad::scaled(5000)));
    EXPECT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Stops, StreamPlayerStopTest,
    ::testing::Values(StopRow{ "stopped", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player->stop(); } },
        StopRow{ "shut down", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player->shutDown(); } },
        // The application quitting destroys its players.
        StopRow{ "destroyed", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player.reset(); } }),
    RowNamed());

} // namespace
