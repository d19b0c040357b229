// The player at the edges of a stream: seeks beyond its end or back from it, sound without
// pictures, and an engine that has been stopped while its news was on the way.
#include "MachineLoad.h"
#include "PlayerTestFixture.h"

#include <QElapsedTimer>

#include <cmath>

namespace {

class StreamPlayerEdgesTest : public PlayerTestFixture
{
protected:
    bool prepared(FFmpegStreamPlayer* played)
    {
        played->prepare();
        return waitForEvent(QStringLiteral("prepared"), MachineLoad::scaled(5000));
    }
};

TEST_F(StreamPlayerEdgesTest, ASeekPastTheEndIsClampedToTheDuration)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    ASSERT_TRUE(prepared(played));
    const double duration = played->duration();
    ASSERT_NEAR(duration, 10.0, 0.1);
    played->setCurrentTime(duration + 5);
    EXPECT_DOUBLE_EQ(played->currentTime(), duration);
    EXPECT_EQ(played->playbackState(), StreamPlayer::PlaybackState::SeekingForward);
    ASSERT_TRUE(waitUntil([&] { return played->playbackState() == StreamPlayer::PlaybackState::Paused; }, MachineLoad::scaled(5000)));
    EXPECT_FALSE(finished());
}

TEST_F(StreamPlayerEdgesTest, ASeekBackAfterTheStreamWasReadToItsEndReadsItAgain)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    ASSERT_TRUE(prepared(played));
    played->setCurrentTime(7);
    played->play();
    // At 9 s the last second is all that is left: the reader has reached the end of the stream.
    ASSERT_TRUE(waitUntil([&] { return !paints->numbers.empty() && paints->numbers.back() >= 225; }, MachineLoad::scaled(8000)))
        << events.join(' ').toStdString();
    ASSERT_FALSE(finished());

    played->setCurrentTime(3);
    const size_t before = paints->numbers.size();
    // Two seconds of pictures from the new place: more than what was read ahead before the seek.
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() > before && paints->numbers.back() >= 125; }, MachineLoad::scaled(8000)))
        << events.join(' ').toStdString();
    EXPECT_EQ(paints->numbers[before], 75);
    EXPECT_FALSE(events.contains(QStringLiteral("finish:0"))) << events.join(' ').toStdString();
}

TEST_F(StreamPlayerEdgesTest, NewsOfAnEngineAlreadyStoppedDoesNotReachThePlayer)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"), MachineLoad::scaled(5000))) << events.join(' ').toStdString();

    // The run loop held while the engine plays on: its frames and load states queue up for the
    // player, and are still queued when it stops.
    const double from = played->currentTime();
    QElapsedTimer held;
    held.start();
    while (played->currentTime() < from + 0.3 && held.elapsed() < MachineLoad::scaled(5000)) {}
    ASSERT_GE(played->currentTime(), from + 0.3);
    played->stop();
    ASSERT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:2");

    // A frame handed over before the stop may still be painted; none handed over after it.
    const qint64 picture = played->view()->currentImage().cacheKey();
    const qsizetype seen = events.size();
    EXPECT_FALSE(waitUntil([&] { return events.size() != seen || played->view()->currentImage().cacheKey() != picture; }, 300))
        << events.mid(seen).join(' ').toStdString();
}

TEST_F(StreamPlayerEdgesTest, ASoundOnlyStreamReportsPlaying)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("sound.mp4")));
    ASSERT_TRUE(prepared(played));
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"), MachineLoad::scaled(5000))) << events.join(' ').toStdString();
    EXPECT_TRUE(played->isPlaying());
    EXPECT_TRUE(paints->numbers.empty());
    ASSERT_TRUE(waitUntil([&] { return played->currentTime() > 0.5; }, MachineLoad::scaled(5000)));
}

TEST_F(StreamPlayerEdgesTest, ReadingGoesOnWhileTheSoundIsAheadAndThePicturesHaveNone)
{
    // The file's sound runs 3 s ahead of its pictures: the sound's queue is full long before the
    // first picture is read. Were reading to stop there, every picture would come a second or more
    // after its time.
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("sound-first.ts")), StreamPlayerOptions::defaults());
    int worst = 0;
    QString worstAt;
    int count = 0;
    // Measured from the first paint on the clock (start-up is not sync), leaving out a paint long
    // after the one before, which is the machine's doing.
    bool onTheClock = false;
    QElapsedTimer sincePaint;
    paints->painted = [&](int number) {
        const bool held = sincePaint.isValid() && sincePaint.elapsed() > 150;
        sincePaint.start();
        const int clockFrame = int(std::lround(played->currentTime() * 25));
        onTheClock = onTheClock || std::abs(clockFrame - number) <= 2;
        if (!onTheClock || held)
            return;
        if (clockFrame - number > worst)
            worstAt = QStringLiteral("frame %1 painted at the clock's frame %2").arg(number).arg(clockFrame);
        worst = std::max(worst, clockFrame - number);
        ++count;
    };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->currentTime() > 4; }, MachineLoad::scaled(10000))) << events.join(' ').toStdString();
    ASSERT_FALSE(paints->numbers.empty());
    EXPECT_GE(paints->numbers.back(), 75) << "pictures follow the sound";
    // A picture a second or more late is the fault; a few frames are a busy machine's.
    EXPECT_LE(worst, 10) << worstAt.toStdString();
    EXPECT_GE(count, int(paints->numbers.size()) * 3 / 4) << "paints on the clock, of " << paints->numbers.size();
}

} // namespace
