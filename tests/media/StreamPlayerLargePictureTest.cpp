// Pictures are converted at the size their view shows them: a stream of pictures as large as the
// player plays (8192 x 8192) needs no ring of pictures the media program's memory cannot hold, and
// it is shown; a view made smaller gets smaller pictures.
#include "MachineLoad.h"
#include "PlayerTestFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class StreamPlayerLargePictureTest : public PlayerTestFixture
{
};

TEST_F(StreamPlayerLargePictureTest, OnePictureOfTheLargestSizeIsShownAtTheViewsSize)
{
    // One flat red picture of 8192 x 8192 in an MPEG-TS file (about 200 KB).
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("large.ts"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=red:s=8192x8192:r=25:d=0.04"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), file });
    ASSERT_TRUE(ffmpeg.waitForFinished(MachineLoad::scaled(120000)) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    server.serveFolder(QStringLiteral("large/"), folder.path());

    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("large/large.ts"));
    QImage shown;
    paints->beforePaint = [&] {
        if (shown.isNull())
            shown = played->view()->currentImage().copy();
    };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return !shown.isNull() || finished(); }, MachineLoad::scaled(60000))) << events.join(' ').toStdString();
    ASSERT_FALSE(shown.isNull()) << events.join(' ').toStdString();

    // Fitted inside the view's 320 x 180 pixels: 180 x 180.
    EXPECT_EQ(shown.size(), QSize(180, 180));
    const QColor centre = shown.pixelColor(90, 90);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
    // Its one picture played, the stream ends as played through.
    ASSERT_TRUE(waitUntil([&] { return finished(); }, MachineLoad::scaled(20000))) << events.join(' ').toStdString();
    EXPECT_TRUE(events.contains(QStringLiteral("finish:0"))) << events.join(' ').toStdString();
}

// The fixtures' 320 x 180 pictures in a view made smaller while they play: the pictures that come
// after are made at the view's new size.
TEST_F(StreamPlayerLargePictureTest, PicturesFollowTheViewsSizeWhenItChanges)
{
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->view()->currentImage().size() == QSize(320, 180) || finished(); }, MachineLoad::scaled(20000)))
        << events.join(' ').toStdString();

    played->view()->setFrame(QRectF(0, 0, 160, 90));
    EXPECT_TRUE(waitUntil([&] { return played->view()->currentImage().size() == QSize(160, 90) || finished(); }, MachineLoad::scaled(10000)))
        << played->view()->currentImage().width() << "x" << played->view()->currentImage().height();
    EXPECT_FALSE(finished()) << events.join(' ').toStdString();
}

} // namespace
