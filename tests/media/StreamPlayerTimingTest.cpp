// Seeks, the audio clock, dropping late frames and shutting down from any state.
#include "MachineLoad.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

int threadCount() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// When frame `number` of the fixtures' stream is due on the player's clock: at 25 a second from
// where the pictures start, which is a little after the sound's start. NaN where that is unknown.
double dueAt(int number)
{
    static const double picturesStart = MediaFixtureFiles::picturesStart(MediaFixtureFiles::folder() + QStringLiteral("/vod/seg0.ts"));
    return picturesStart + number / 25.0;
}

// In frames: how far `clock` is from frame `number`'s time.
int framesOff(int number, double clock) { return std::abs(int(std::lround((clock - dueAt(number)) * 25))); }
// In seconds: how long before frame `number`'s time `clock` stands (negative once it is due).
double earlyBy(int number, double clock) { return dueAt(number) - clock; }

// ---- seeks are exact to the frame

struct SeekRow
{
    const char* name;
    double seconds;
    bool playing;
};

class StreamPlayerSeekTest : public PlayerTestFixture, public ::testing::WithParamInterface<SeekRow>
{
};

TEST_P(StreamPlayerSeekTest, PaintsThatSecondsFrameNext)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    ASSERT_TRUE(waitForEvent(QStringLiteral("prepared")));
    const double target = GetParam().seconds < 0 ? played->duration() + GetParam().seconds : GetParam().seconds;
    if (GetParam().playing) {
        played->play();
        ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 10; }));
    }
    const size_t before = paints->numbers.size();
    played->setCurrentTime(target);
    EXPECT_NEAR(played->currentTime(), target, 0.001);
    const auto expected = GetParam().playing ? StreamPlayer::PlaybackState::Playing : StreamPlayer::PlaybackState::Paused;
    ASSERT_TRUE(waitUntil([&] { return played->playbackState() == expected && paints->numbers.size() > before; }));
    EXPECT_EQ(paints->numbers[before], int(std::lround(target * 25)));
    if (!GetParam().playing) {
        EXPECT_EQ(FrameNumbers::onScreen(played->view()), int(std::lround(target * 25)));
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, StreamPlayerSeekTest,
    ::testing::Values(SeekRow{ "0", 0, false }, SeekRow{ "3", 3, false }, SeekRow{ "7", 7, false }, SeekRow{ "duration - 1", -1, false },
        SeekRow{ "back to 3 while playing", 3, true }, SeekRow{ "forward to 7 while playing", 7, true }),
    RowNamed());

class StreamPlayerSeekInFlightTest : public PlayerTestFixture
{
};

TEST_F(StreamPlayerSeekInFlightTest, AFrameOnItsWayWhenTheSeekIsAskedIsNotPaintedAfterIt)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 10; }, MachineLoad::scaled(5000)));
    // The screen is held for three frames' time, as a busy machine may: the player hands the next
    // frame over meanwhile, and it waits in the screen's queue while the user seeks.
    QThread::msleep(120);
    const size_t before = paints->numbers.size();
    played->setCurrentTime(3);
    ASSERT_TRUE(waitUntil([&] { return played->playbackState() == StreamPlayer::PlaybackState::Playing && paints->numbers.size() > before; }));
    EXPECT_EQ(paints->numbers[before], 75);
}

// ---- the audio clock

class StreamPlayerClockTest : public PlayerTestFixture
{
};

TEST_F(StreamPlayerClockTest, FramesFollowTheAudioClockAndPauseHoldsIt)
{
    // Late frames dropped (the default): that is what keeps the pictures on the clock when
    // painting falls behind on a busy machine.
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")), StreamPlayerOptions::defaults());
    ASSERT_FALSE(std::isnan(dueAt(0)));
    int worst = 0;
    QString worstAt;
    int count = 0;
    // Start-up is not sync: the first frame shows as soon as it is decoded, however long starting
    // took (each paint of it is start-up), and the frames after it are dropped until the pictures
    // meet the clock. From the first later frame painted on the clock, every paint is measured.
    // The machine holds the program now and then (a busy shared machine does): a paint long after
    // the one before, after the event loop stood still for longer than the two frames allowed, or
    // of a frame that waited longer than that for the screen's thread after the player let it go,
    // is late for the machine's sake, not the clock's, and its paint is left out. Where the player
    // let such a frame go is still measured: it too stays within two frames of the clock.
    // Each frame is measured against the player's clock as it stood then (at the paint, or as the
    // player read it at the hand-over), never against wall time: the sound's clock stands still
    // while its thread is held, and the pictures are to follow it, not the wall.
    // Early is another matter: a held machine makes frames late, never early. No frame on the
    // clock, held or not, is handed over or painted more than half a frame before its time.
    bool onTheClock = false;
    int startUp = 0;
    QElapsedTimer sincePaint;
    QElapsedTimer sinceTurn;
    qint64 lastTurnGap = 0;
    // Called at each turn of the event loop.
    const auto turned = [&] {
        if (sinceTurn.isValid())
            lastTurnGap = sinceTurn.restart();
        else
            sinceTurn.start();
    };
    int heldBack = 0;
    int worstHandedOver = 0;
    QString worstHandedOverAt;
    int lastNumber = -1;
    double worstEarly = -1;
    QString worstEarlyAt;
    paints->painted = [&](int number) {
        const bool repaint = std::exchange(lastNumber, number) == number;
        // From the player's hand-over to now, in seconds: the screen's thread alone held the frame.
        const double onItsWay = std::chrono::duration<double>(std::chrono::steady_clock::now() - played->view()->handedOverAt()).count();
        const bool loopHeld
            = (sincePaint.isValid() && sincePaint.elapsed() > 150) || std::max(lastTurnGap, sinceTurn.isValid() ? sinceTurn.elapsed() : 0) > 80;
        const bool screenHeld = !repaint && onItsWay > 2 / 25.0;
        sincePaint.start();
        const double clock = played->currentTime();
        const int distance = framesOff(number, clock);
        const bool firstFrame = paints->numbers.empty() || paints->numbers.front() == number;
        onTheClock = onTheClock || (!firstFrame && distance <= 2);
        if (!onTheClock) {
            ++startUp;
            return;
        }
        const double handedOverClock = played->view()->clockAtHandOver();
        const double early = std::max(earlyBy(number, clock), repaint || std::isnan(handedOverClock) ? -1.0 : earlyBy(number, handedOverClock));
        if (early > worstEarly) {
            worstEarly = early;
            worstEarlyAt = QStringLiteral("frame %1 painted at %2 s of the clock, handed over at %3 s, due at %4 s")
                               .arg(number)
                               .arg(clock)
                               .arg(handedOverClock)
                               .arg(dueAt(number));
        }
        if (screenHeld) {
            const int handedOver = std::isnan(handedOverClock) ? std::numeric_limits<int>::max() : framesOff(number, handedOverClock);
            if (handedOver > worstHandedOver)
                worstHandedOverAt
                    = QStringLiteral("frame %1 handed over at %2 s of the clock, due at %3 s").arg(number).arg(handedOverClock).arg(dueAt(number));
            worstHandedOver = std::max(worstHandedOver, handedOver);
        }
        if (loopHeld || screenHeld) {
            ++heldBack;
            return;
        }
        if (distance > worst)
            worstAt = QStringLiteral("frame %1 painted at %2 s of the clock, due at %3 s, handed over at %4 s")
                          .arg(number)
                          .arg(clock)
                          .arg(dueAt(number))
                          .arg(handedOverClock);
        worst = std::max(worst, distance);
        ++count;
    };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil(
        [&] {
            turned();
            return !paints->numbers.empty() && paints->numbers.back() >= 125;
        },
        MachineLoad::scaled(8000)));
    EXPECT_LE(worst, 2) << "frames painted within two frames of their time on the clock; worst: " << worstAt.toStdString();
    EXPECT_LE(worstHandedOver, 2) << "frames the screen held handed over within two frames of their time; worst: " << worstHandedOverAt.toStdString();
    EXPECT_LE(worstEarly, 0.5 / 25) << "no frame handed over or painted more than half a frame early; worst: " << worstEarlyAt.toStdString();
    // Start-up is short and the machine rarely holds the program: most paints are measured.
    EXPECT_GE(count, int(paints->numbers.size()) * 3 / 4)
        << startUp << " paints in start-up and " << heldBack << " held back by the machine, of " << paints->numbers.size();

    played->pause();
    // A frame handed to the view before the pause may still be on its way: it lands, and nothing
    // comes after it.
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(waitUntil(
        [&] { return FrameNumbers::read(played->view()->currentImage(), QRectF(played->view()->currentImage().rect())) == paints->numbers.back(); }));
    const double held = played->currentTime();
    const size_t shown = paints->numbers.size();
    EXPECT_FALSE(waitUntil([&] { return std::abs(played->currentTime() - held) > 0.001 || paints->numbers.size() != shown; }, 400));
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->currentTime() > held + 0.2; }, MachineLoad::scaled(5000)));
}

// Without sound the player's clock is the wall's, from the first picture on: paused for a second
// it stands still within a frame, and playing again it goes on from where it stopped.
TEST_F(StreamPlayerClockTest, WithoutSoundThePausedClockHoldsAndResumesWhereItStopped)
{
    const QString file = QStringLiteral("silent.mp4");
    const double picturesStart = MediaFixtureFiles::picturesStart(MediaFixtureFiles::folder() + QLatin1Char('/') + file);
    ASSERT_FALSE(std::isnan(picturesStart));
    FFmpegStreamPlayer* played = makePlayer(streamUrl(file), StreamPlayerOptions::defaults());
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->currentTime() > 1.0; }, MachineLoad::scaled(8000)));
    played->pause();
    // A frame the media program sent before the pause reached it may still be on its way over the
    // socket: it lands within a few frames' time, and nothing comes after it. Looked at once a
    // fifth of a second has passed without a paint.
    ASSERT_TRUE(waitForQueuedCalls());
    size_t shown = paints->numbers.size();
    for (int look = 0; look < 10 && waitUntil([&] { return paints->numbers.size() != shown; }, 200); ++look)
        shown = paints->numbers.size();
    ASSERT_FALSE(waitUntil([&] { return paints->numbers.size() != shown; }, 200)) << "frames are still painted two seconds after the pause";
    const double held = played->currentTime();
    QElapsedTimer paused;
    paused.start();
    EXPECT_FALSE(waitUntil([&] { return std::abs(played->currentTime() - held) > 1 / 25.0 || paints->numbers.size() != shown; }, 1000));
    EXPECT_GE(paused.elapsed(), 1000);

    played->play();
    EXPECT_NEAR(played->currentTime(), held, 1 / 25.0);
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() > shown; }, MachineLoad::scaled(3000)));
    // The first frame painted after the pause is the one due where the clock stopped, not one a
    // second later.
    const int next = paints->numbers.at(shown);
    EXPECT_LE(std::abs(picturesStart + next / 25.0 - held), 3 / 25.0) << "frame " << next << " after pausing at " << held << " s";
    ASSERT_TRUE(waitUntil([&] { return played->currentTime() > held + 0.2; }, MachineLoad::scaled(3000)));
    EXPECT_LT(played->currentTime(), held + 1.0);
}

// ---- dropping late frames

struct DropRow
{
    const char* name;
    int framedrop;
    bool everyFrame;
};

class StreamPlayerFrameDropTest : public PlayerTestFixture, public ::testing::WithParamInterface<DropRow>
{
};

TEST_P(StreamPlayerFrameDropTest, WhilePaintingIsSlow)
{
    StreamPlayerOptions options = roomOptions();
    options.setPlayerOption(QStringLiteral("framedrop"), GetParam().framedrop);
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")), options);
    // 60 ms a paint: slower than the 40 ms between frames.
    paints->beforePaint = [] { QThread::msleep(60); };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 25; }, 8000));
    int gaps = 0;
    for (size_t i = 1; i < paints->numbers.size(); ++i)
        gaps += paints->numbers[i] != paints->numbers[i - 1] + 1;
    if (GetParam().everyFrame)
        EXPECT_EQ(gaps, 0) << "every frame painted, in order";
    else
        EXPECT_GT(gaps, 0) << "late frames dropped";
}

INSTANTIATE_TEST_SUITE_P(Options, StreamPlayerFrameDropTest,
    ::testing::Values(DropRow{ "framedrop 0 paints every frame", 0, true }, DropRow{ "framedrop 1 drops late frames", 1, false }), RowNamed());

struct HoldRow
{
    const char* name;
    // Held inside a paint (the frame being painted was taken before the hold), or between two
    // paints (a frame the player handed over meanwhile waits for the screen).
    bool inPaint;
};

class StreamPlayerCatchUpTest : public PlayerTestFixture, public ::testing::WithParamInterface<HoldRow>
{
};

TEST_P(StreamPlayerCatchUpTest, AfterTheScreenWasHeldTheNextFrameIsTheOneDue)
{
    ASSERT_FALSE(std::isnan(dueAt(0)));
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")), StreamPlayerOptions::defaults());
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 10; }, MachineLoad::scaled(5000)));
    // The screen is held a third of a second, as a busy machine may: eight frames fall due
    // meanwhile. Dropping one late frame a paint, the pictures would take half a second to catch
    // up; showing the frames handed over in turn, they would stay that late.
    bool holding = true;
    double freedAt = -1; // the clock when the screen was free again
    const auto hold = [&] {
        QThread::msleep(330);
        freedAt = played->currentTime();
        holding = false;
    };
    std::vector<int> after; // the frames painted from the hold on
    paints->painted = [&](int number) {
        if (!holding && (after.empty() || after.back() != number))
            after.push_back(number);
    };
    if (GetParam().inPaint)
        paints->beforePaint = [&] {
            if (holding)
                hold();
        };
    else
        hold();
    ASSERT_TRUE(waitUntil([&] { return after.size() >= 2; }, MachineLoad::scaled(3000)));
    // The first frame the screen takes once free is the one due then, not one of those that fell
    // due while it was held. (A busy machine may hold the player again before that frame is
    // chosen, which only makes it a later one.)
    const int taken = after[GetParam().inPaint ? 1 : 0];
    EXPECT_GE(dueAt(taken), freedAt - 2.5 / 25) << "frame " << taken << " painted after the hold (frames " << after[0] << ", " << after[1]
                                                << "), with the screen free at " << freedAt << " s of the clock";
}

INSTANTIATE_TEST_SUITE_P(
    Holds, StreamPlayerCatchUpTest, ::testing::Values(HoldRow{ "held in a paint", true }, HoldRow{ "held between paints", false }), RowNamed());

// ---- shutting down from any state

struct ShutDownRow
{
    const char* name;
    // Brings the player into the state to shut down from.
    std::function<bool(PlayerTestFixture&, TestServer&, FFmpegStreamPlayer*)> reach;
};

class StreamPlayerShutDownTest : public PlayerTestFixture, public ::testing::WithParamInterface<ShutDownRow>
{
public:
    bool waitFor(const QString& event) { return waitForEvent(event); }
};

// The shutdown aborts what the player waits for (a server that stalls never answers, so only the
// abort ends that wait) and returns, however loaded the machine; one that waited for the server
// would hang, and the test runner's time-out ends that. Its threads then end on their own and let
// go of every connection, and it tells nothing more.
TEST_P(StreamPlayerShutDownTest, ReturnsAndLeavesNothing)
{
    const int threadsBefore = threadCount();
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    ASSERT_TRUE(GetParam().reach(*this, server, played)) << events.join(' ').toStdString();

    played->shutDown();
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= threadsBefore; })) << "no thread of the player left";
    EXPECT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; })) << "no connection of the player left";
    const qsizetype seen = events.size();
    EXPECT_FALSE(waitUntil([&] { return events.size() != seen; }, 300)) << "nothing after the shutdown";
    EXPECT_FALSE(played->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(States, StreamPlayerShutDownTest,
    ::testing::Values(ShutDownRow{ "while preparing",
                          [](PlayerTestFixture&, TestServer& server, FFmpegStreamPlayer* player) {
                              server.setFileFault(QStringLiteral("streams/vod/index.m3u8"), ScriptedReply::Drop::Stall);
                              player->prepare();
                              return server.waitForRequests(QStringLiteral("streams/vod/index.m3u8"), 1);
                          } },
        ShutDownRow{ "on a stalled segment",
            [](PlayerTestFixture& fixture, TestServer& server, FFmpegStreamPlayer* player) {
                server.setFileFault(QStringLiteral("streams/vod/seg1.ts"), ScriptedReply::Drop::Stall);
                player->prepare();
                player->play();
                return server.waitForRequests(QStringLiteral("streams/vod/seg1.ts"), 1)
                       && waitUntil([&] { return player->loadState() & StreamPlayer::LoadStateStalled; }, 3000);
            } },
        ShutDownRow{ "seeking",
            [](PlayerTestFixture& fixture, TestServer&, FFmpegStreamPlayer* player) {
                player->prepare();
                player->play();
                if (!waitUntil([&] { return player->isPlaying(); }))
                    return false;
                player->setCurrentTime(6);
                return player->playbackState() == StreamPlayer::PlaybackState::SeekingForward;
            } },
        ShutDownRow{ "playing",
            [](PlayerTestFixture&, TestServer&, FFmpegStreamPlayer* player) {
                player->prepare();
                player->play();
                return waitUntil([&] { return player->isPlaying(); }) && waitUntil([&] { return player->currentTime() > 0.3; });
            } }),
    RowNamed());

} // namespace
