// A video in the media viewer, played on the streaming player from the scripted server: nothing
// loaded and no media program started before the first tap, play and pause by taps, the icon at the end and a fresh start after it, a
// missing video tried again on a fresh player, no player left once the viewer is closed, and
// addresses escaped exactly once on their way to the server.
#include "MediaPrograms.h"
#include "MediaScreens.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/widgets/ImageView.h"
#include "stars/media/AVPlayerView.h"
#include "stars/media/ImageDetailViewController.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A short clip made once per test program by the media fixtures tool, under three names; the folder
// goes as the program exits.
QString clipFolder()
{
    static QTemporaryDir made;
    static const bool filled = [] {
        QProcess tool;
        tool.start(
            QStringLiteral(MIRELO_MEDIA_FIXTURES_PATH), { QStringLiteral("mp4"), made.filePath(QStringLiteral("clip.mp4")), QStringLiteral("1.2") });
        if (!tool.waitForFinished(MachineLoad::scaled(60000)) || tool.exitCode() != 0)
            ADD_FAILURE() << "media fixtures: " << tool.readAllStandardError().toStdString();
        QFile::copy(made.filePath(QStringLiteral("clip.mp4")), made.filePath(QStringLiteral("clip one.mp4")));
        QFile::copy(made.filePath(QStringLiteral("clip.mp4")), made.filePath(QStringLiteral("片段.mp4")));
        return true;
    }();
    Q_UNUSED(filled);
    return made.path();
}

class VideoPlaybackTest : public MediaScreens
{
protected:
    void SetUp() override
    {
        // The silent output, consuming samples at their rate, whatever the machine has.
        qputenv("MIRELO_AUDIO_OUTPUT", "null");
        MediaScreens::SetUp();
        server.serveFolder(QStringLiteral("videos/"), clipFolder());
    }

    // Opens the viewer on a video between two pictures.
    void open(const QString& videoAddress)
    {
        const QJsonArray objects{ QJsonObject{ { "unionId", "a" }, { "unionType", 1 }, { "img", "" } },
            QJsonObject{ { "unionId", "v" }, { "unionType", 0 }, { "img", "" }, { "video", videoAddress } },
            QJsonObject{ { "unionId", "b" }, { "unionType", 1 }, { "img", "" } } };
        viewer = openViewer(records(objects), 1);
        ASSERT_TRUE(viewer && viewer->playerView());
        video = viewer->playerView();
    }
    QString clipUrl(const QString& name = QStringLiteral("clip.mp4")) const { return server.baseUrl() + QStringLiteral("videos/") + name; }

    bool iconShows() const { return !video->pauseImgView()->isHidden(); }
    StreamPlayer* player() const { return video->player(); }
    bool playing() const { return player() && player()->playbackState() == StreamPlayer::PlaybackState::Playing; }
    bool frameShown() const { return player() && !player()->view()->currentImage().isNull(); }
    int requestsFor(const QString& name) const { return server.requestCount(QStringLiteral("videos/") + name); }

    void tap() { tapView(video); }

    QPointer<ImageDetailViewController> viewer;
    QPointer<AVPlayerView> video;
};

} // namespace

TEST_F(VideoPlaybackTest, NothingPlaysBeforeTheFirstTapThenTapsPlayAndPause)
{
    const QList<pid_t> running = MediaPrograms::running();
    open(clipUrl());
    // Opened and left alone: nothing is asked of the server, and no media program runs for it.
    EXPECT_FALSE(waitUntil([&] { return requestsFor(QStringLiteral("clip.mp4")) > 0 || MediaPrograms::newOne(running) != 0; }, 300));
    ASSERT_TRUE(player());
    EXPECT_FALSE(player()->isPrepared());
    EXPECT_TRUE(iconShows());
    EXPECT_FALSE(playing());
    EXPECT_FALSE(frameShown());
    EXPECT_EQ(video->pauseImgView()->frame().size(), QSizeF(50, 50));
    EXPECT_EQ(video->pauseImgView()->frame().center(), video->bounds().center());

    tap();
    EXPECT_FALSE(iconShows());
    ASSERT_TRUE(waitUntil([this] { return playing() && frameShown(); }));
    EXPECT_FALSE(iconShows());

    tap();
    EXPECT_TRUE(iconShows());
    EXPECT_EQ(player()->playbackState(), StreamPlayer::PlaybackState::Paused);
    EXPECT_FALSE(video->isFinish());
}

TEST_F(VideoPlaybackTest, TheEndShowsTheIconAndTheNextTapStartsAFreshPlayerFromTheStart)
{
    open(clipUrl());
    tap();
    ASSERT_TRUE(waitUntil([this] { return video->isFinish(); }));
    EXPECT_TRUE(iconShows());
    const QPointer<StreamPlayer> ended = player();

    tap();
    EXPECT_FALSE(iconShows());
    EXPECT_FALSE(video->isFinish());
    EXPECT_NE(player(), ended.data());
    ASSERT_TRUE(waitUntil([this] { return playing() && frameShown(); }));
    EXPECT_LT(player()->currentTime(), 0.8);
    // The ended player is gone, not merely stopped.
    EXPECT_TRUE(waitUntil([ended] { return ended.isNull(); }));
    EXPECT_EQ(video->findChildren<StreamPlayer*>().size(), 1);
}

TEST_F(VideoPlaybackTest, AMissingVideoShowsTheIconAndATapTriesAgainOnAFreshPlayer)
{
    // The failures the players report, seen by the view in the same call.
    QObject observer;
    int failures = 0;
    NotificationCenter::defaultCenter()->addObserver(
        &observer, StreamPlayer::playbackDidFinishNotification, [&failures](const Notification& notification) {
            if (notification.userInfo.value(StreamPlayer::finishReasonKey).toInt() == StreamPlayer::FinishReasonError)
                ++failures;
        });
    open(clipUrl(QStringLiteral("missing.mp4")));
    EXPECT_TRUE(iconShows());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // The tap comes after the view knows the current player failed.
        ASSERT_TRUE(waitUntil([&failures, attempt] { return failures == attempt - 1; }));
        const int before = requestsFor(QStringLiteral("missing.mp4"));
        tap();
        EXPECT_FALSE(iconShows());
        ASSERT_TRUE(waitUntil([this, before] { return requestsFor(QStringLiteral("missing.mp4")) > before; }));
        ASSERT_TRUE(waitUntil([this] { return iconShows(); }));
        EXPECT_FALSE(playing());
    }
}

struct Closing
{
    std::string name;
    bool playFirst;
    friend void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }
};

class ClosingTheViewerTest : public VideoPlaybackTest, public ::testing::WithParamInterface<Closing>
{
};

TEST_P(ClosingTheViewerTest, LeavesNoPlayerBehind)
{
    // While preparing: the server holds the video back.
    if (!GetParam().playFirst)
        server.setReply(QStringLiteral("videos/clip.mp4"), ScriptedReply{ .body = "late", .contentType = "video/mp4", .delayMs = 20000 });
    open(clipUrl());
    tap();
    if (GetParam().playFirst) {
        ASSERT_TRUE(waitUntil([this] { return playing() && frameShown(); }));
    } else {
        ASSERT_TRUE(waitUntil([this] { return requestsFor(QStringLiteral("clip.mp4")) >= 1; }));
    }
    const QPointer<StreamPlayer> shown = player();
    const int connection = server.requestsFor(QStringLiteral("videos/clip.mp4")).last().connection;

    stack()->popViewControllerAnimated(true);
    ASSERT_TRUE(waitUntil([this, shown] { return viewer.isNull() && shown.isNull(); }));
    // The player's connection is closed: nothing is read, decoded or heard any more.
    EXPECT_TRUE(waitUntil([this, connection] { return server.isConnectionClosed(connection); }));
}

INSTANTIATE_TEST_SUITE_P(States, ClosingTheViewerTest, ::testing::Values(Closing{ "WhilePreparing", false }, Closing{ "WhilePlaying", true }),
    [](const ::testing::TestParamInfo<Closing>& info) { return info.param.name; });

TEST_F(VideoPlaybackTest, AddressesReachTheServerEscapedOnce)
{
    struct Case
    {
        QString address;
        QByteArray rawPath;
    };
    const Case cases[] = {
        { clipUrl(QStringLiteral("clip%20one.mp4")), "/videos/clip%20one.mp4" },
        { clipUrl(QStringLiteral("clip one.mp4")), "/videos/clip%20one.mp4" },
        { clipUrl(QStringLiteral("片段.mp4")), "/videos/%E7%89%87%E6%AE%B5.mp4" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        server.clearRequests();
        open(c.address);
        tap();
        ASSERT_TRUE(waitUntil([this] { return playing() && frameShown(); }));
        const QList<RecordedRequest> requests = server.requests();
        ASSERT_FALSE(requests.isEmpty());
        for (const RecordedRequest& request : requests)
            EXPECT_EQ(request.rawPath, c.rawPath);
        stack()->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([this] { return viewer.isNull(); }));
    }
}

TEST(AVPlayerViewAddress, EscapesOnlyWhatAnAddressCannotHold)
{
    struct Case
    {
        QString given;
        QString sent;
    };
    const Case cases[] = {
        { "http://h/v/a%20b.mp4", "http://h/v/a%20b.mp4" },
        { "http://h/v/a b.mp4", "http://h/v/a%20b.mp4" },
        { "http://h/v/片段.mp4", "http://h/v/%E7%89%87%E6%AE%B5.mp4" },
        { " http://h/v/a.mp4?x=1&y=%E7 ", "http://h/v/a.mp4?x=1&y=%E7" },
        { "http://h/v/100%.mp4", "http://h/v/100%25.mp4" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AVPlayerView::playAddress(c.given), c.sent) << c.given.toStdString();
}
