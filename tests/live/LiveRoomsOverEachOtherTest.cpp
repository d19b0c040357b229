// Live rooms opened one over another, each playing the same live stream: at most two media
// programs run at any moment, the room on top plays, a covered room gives its program up to it,
// and a room that gave its program up plays again, at the live edge, when the rooms above close.
#include "LiveRoomScreen.h"

#include "MediaFixtureFiles.h"
#include "MediaPrograms.h"
#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/widgets/ImageView.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

class LiveRoomsOverEachOtherTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        ASSERT_TRUE(liveFolder.isValid());
        server.serveFolder(QStringLiteral("live/"), liveFolder.path());
        generator = MediaFixtureFiles::startLive(liveFolder.path());
        ASSERT_TRUE(generator);
        ASSERT_TRUE(waitUntil([&] {
            QFile playlist(liveFolder.filePath(QStringLiteral("index.m3u8")));
            return playlist.open(QIODevice::ReadOnly) && playlist.readAll().count("#EXTINF") >= 2;
        }));
        // The most programs alive at once, looked at every 10 ms through the test.
        QObject::connect(&sampler, &QTimer::timeout, [this] { mostPrograms = std::max(mostPrograms, int(MediaPrograms::running().size())); });
        sampler.start(10);
    }

    void TearDown() override
    {
        sampler.stop();
        LiveRoomScreen::TearDown();
        if (generator)
            MediaFixtureFiles::endLive(*generator);
    }

    // Pushes a live room over the others and taps its play logo.
    void openAndPlay()
    {
        open(room(1, { { "vedioUrlHls", server.baseUrl() + QStringLiteral("live/index.m3u8") } }));
        rooms << screen;
        tapView(screen->starBtn());
    }

    static FFmpegStreamPlayer* playerOf(UserLiveDetailViewController* room) { return room ? qobject_cast<FFmpegStreamPlayer*>(room->player()) : nullptr; }
    static bool hasProgram(UserLiveDetailViewController* room) { return playerOf(room) && playerOf(room)->hasProgram(); }
    // Playing with a program of its own, its picture over the cover.
    static bool plays(UserLiveDetailViewController* room)
    {
        FFmpegStreamPlayer* player = playerOf(room);
        return player && player->hasProgram() && player->isPlaying() && room->imgView()->isHidden() && !player->view()->currentImage().isNull();
    }

    QTemporaryDir liveFolder;
    std::unique_ptr<QProcess> generator;
    QList<QPointer<UserLiveDetailViewController>> rooms;
    QTimer sampler;
    int mostPrograms = 0;
};

} // namespace

TEST_F(LiveRoomsOverEachOtherTest, AtMostTwoProgramsRunTheTopRoomPlaysAndACoveredRoomPlaysAgainWhenShown)
{
    constexpr int kRooms = 5;
    for (int i = 0; i < kRooms; ++i) {
        SCOPED_TRACE(i);
        openAndPlay();
        ASSERT_TRUE(waitUntil([&] { return plays(rooms[i]); }));
        // The room covered longest gave its program up; the one just covered keeps it.
        if (i >= 2) {
            EXPECT_FALSE(hasProgram(rooms[i - 2]));
            EXPECT_TRUE(playerOf(rooms[i - 2])->isPlaying()) << "nothing is posted for the change";
        }
        if (i >= 1) {
            EXPECT_TRUE(hasProgram(rooms[i - 1]));
        }
        EXPECT_LE(mostPrograms, 2);
    }

    // The rooms above close one by one: each room shown again plays, on a program of its own.
    for (int i = kRooms - 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        const qint64 lastPicture = playerOf(rooms[i])->view()->currentImage().cacheKey();
        frame->stack(0)->popViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([&] { return plays(rooms[i]) && playerOf(rooms[i])->view()->currentImage().cacheKey() != lastPicture; }));
        EXPECT_LE(mostPrograms, 2);
    }
    EXPECT_EQ(mostPrograms, 2);
}
