// Players whose views are covered: at most two media programs run, a covered recording gives its
// program up to streams on screen and, shown again, goes on where it stood on a new program,
// without a notification of the change.
#include "MediaPrograms.h"
#include "PlayerTestFixture.h"

#include <QTimer>

#include <algorithm>

namespace {

class StreamPlayerCoveredTest : public PlayerTestFixture
{
protected:
    void SetUp() override
    {
        PlayerTestFixture::SetUp();
        // The most programs alive at once, looked at every 10 ms through the test.
        QObject::connect(&sampler, &QTimer::timeout, [this] { mostPrograms = std::max(mostPrograms, int(MediaPrograms::running().size())); });
        sampler.start(10);
        others = std::make_unique<View>();
        others->setFrame(QRectF(0, 200, 320, 180));
        others->show();
    }

    void TearDown() override
    {
        sampler.stop();
        for (std::unique_ptr<FFmpegStreamPlayer>& other : played)
            other->shutDown();
        played.clear();
        others.reset();
        PlayerTestFixture::TearDown();
    }

    // Another stream playing on screen, in a view of its own.
    FFmpegStreamPlayer* playAnother()
    {
        auto other = std::make_unique<FFmpegStreamPlayer>(streamUrl(QStringLiteral("vod/index.m3u8")), roomOptions());
        StreamPlayerView* view = other->view();
        view->setParent(others.get());
        view->setFrame(QRectF(0, 0, 320, 180));
        view->show();
        other->prepare();
        other->play();
        played.push_back(std::move(other));
        return played.back().get();
    }

    static bool plays(FFmpegStreamPlayer* stream) { return stream->hasProgram() && stream->isPlaying() && !stream->view()->currentImage().isNull(); }

    QTimer sampler;
    int mostPrograms = 0;
    std::unique_ptr<View> others;
    std::vector<std::unique_ptr<FFmpegStreamPlayer>> played;
};

TEST_F(StreamPlayerCoveredTest, ACoveredRecordingGivesItsProgramUpAndGoesOnWhereItStoodWhenShownAgain)
{
    FFmpegStreamPlayer* first = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    first->prepare();
    first->play();
    ASSERT_TRUE(waitUntil([&] { return plays(first) && first->currentTime() >= 1.5; })) << events.join(' ').toStdString();
    first->view()->hide();

    FFmpegStreamPlayer* second = playAnother();
    ASSERT_TRUE(waitUntil([&] { return plays(second); }));
    EXPECT_TRUE(first->hasProgram()) << "a place was free";
    FFmpegStreamPlayer* third = playAnother();
    ASSERT_TRUE(waitUntil([&] { return plays(third); }));
    EXPECT_FALSE(first->hasProgram()) << "the covered one gave its program up";
    EXPECT_TRUE(second->hasProgram());
    const double stood = first->currentTime();
    EXPECT_GE(stood, 1.5);
    EXPECT_EQ(first->playbackState(), StreamPlayer::PlaybackState::Playing) << "nothing is posted for the change";
    const QStringList before = stateEvents();

    // Shown again over the others: the one covered longest gives its place back.
    second->view()->hide();
    third->view()->hide();
    first->view()->show();
    const QImage last = first->view()->currentImage();
    ASSERT_TRUE(waitUntil([&] { return first->hasProgram() && first->view()->currentImage().cacheKey() != last.cacheKey(); }));
    EXPECT_GE(first->currentTime(), stood - 0.1) << "it goes on where it stood, not from the start";
    EXPECT_FALSE(second->hasProgram());
    EXPECT_TRUE(third->hasProgram());
    ASSERT_TRUE(waitUntil([&] { return first->currentTime() >= stood + 0.5; }));
    EXPECT_EQ(stateEvents(), before);
    EXPECT_LE(mostPrograms, 2);
    EXPECT_GE(mostPrograms, 2);
}

} // namespace
