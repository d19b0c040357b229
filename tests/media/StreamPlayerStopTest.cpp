// A stop, a shutdown or the player's end while its demuxer is held inside FFmpeg, where no abort
// reaches it (as a hostile stream holds it, in a parser gathering bytes or a decoder at a huge
// frame): each returns at once, and the held thread ends on its own once let go.
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QDir>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

int threadCount() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// Holds the demuxer the first time FFmpeg asks it whether to stop once armed, until let go. Shared
// with the demuxer's thread, which may outlive the player and the test's locals.
struct DemuxerHold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool holding = false;
    bool letGo = false;

    void hold()
    {
        std::unique_lock lock(mutex);
        if (!armed || letGo)
            return;
        holding = true;
        changed.notify_all();
        changed.wait(lock, [this] { return letGo; });
        holding = false;
    }
    void arm()
    {
        std::lock_guard lock(mutex);
        armed = true;
    }
    bool isHolding()
    {
        std::lock_guard lock(mutex);
        return holding;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};

struct StopRow
{
    const char* name;
    std::function<void(std::unique_ptr<FFmpegStreamPlayer>&)> stop;
};

class StreamPlayerStopTest : public PlayerTestFixture, public ::testing::WithParamInterface<StopRow>
{
};

TEST_P(StreamPlayerStopTest, ReturnsWhileTheDemuxerIsHeldAndTheThreadEndsOnItsOwn)
{
    const int threadsBefore = threadCount();
    const auto hold = std::make_shared<DemuxerHold>();
    StreamPlayerOptions options = roomOptions();
    options.setDemuxerHold([hold] { hold->hold(); });
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")), options);
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying(); }));
    hold->arm();
    ASSERT_TRUE(waitUntil([&] { return hold->isHolding(); })) << "the demuxer reads on while playing";

    // A stop that waited for the held thread would wait for ever; this one lets go after a while,
    // so that such a stop fails here instead of hanging the run.
    std::thread failSafe([hold] {
        std::unique_lock lock(hold->mutex);
        hold->changed.wait_for(lock, std::chrono::seconds(20), [&] { return hold->letGo; });
        hold->letGo = true;
        hold->changed.notify_all();
    });
    GetParam().stop(player);
    const bool returnedWhileHeld = hold->isHolding();
    hold->release();
    failSafe.join();
    EXPECT_TRUE(returnedWhileHeld) << "the stop waited for the demuxer";

    // Let go, the engine's threads see the abort and end: nothing of the player is left.
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= threadsBefore; })) << threadCount() << " threads, " << threadsBefore << " before";
    EXPECT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Stops, StreamPlayerStopTest,
    ::testing::Values(StopRow{ "stopped", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player->stop(); } },
        StopRow{ "shut down", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player->shutDown(); } },
        // The application quitting destroys its players.
        StopRow{ "destroyed", [](std::unique_ptr<FFmpegStreamPlayer>& player) { player.reset(); } }),
    RowNamed());

} // namespace
