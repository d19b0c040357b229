// The main road of the application, end to end: the demo server and the real application in one
// process, walked the way the gallery walks it (first run, guide pages, login prompt, tabs, the
// all-trails list with a filter and a page, a trail opened, the performer list, a push notice,
// the web page, a later run with the advertisement). Every stop must be reached, its picture
// written, and no label on it may cut its text short.
#include "app/ApplicationScreens.h"
#include "demo/server/DemoServer.h"
#include "gallery/GalleryIndex.h"
#include "gallery/GalleryWalk.h"
#include "platform/ui/images/ImageLibrary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

class EndToEndWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.load()) << server.loadErrors().join(QStringLiteral("; ")).toStdString();
        ASSERT_NE(server.listen(), 0);
        // The highlight videos the media viewer plays.
        ASSERT_TRUE(server.startStreams());
        for (const char* name : { "MIRELO_API_BASE", "MIRELO_MEDIA_BASE" })
            qputenv(name, server.baseUrl().toUtf8());
        qputenv("MIRELO_LOCATION", "31.2304,121.4737");
        registerApplicationScreens();
    }

    DemoServer server;
};

TEST_F(EndToEndWalkTest, EveryStopOfTheMainRoadIsReachedAgainstTheDemoServer)
{
    // MIRELO_E2E_PICTURES names a folder that keeps the walk's pictures to be looked at, as the
    // gallery's are; otherwise they go with the test.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString kept = qEnvironmentVariable("MIRELO_E2E_PICTURES");
    const QDir folder(kept.isEmpty() ? scratch.path() : kept);
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // Each stop is waited for until it shows: a busy machine makes the walk slower, never wrong.
    GalleryWalk walk(folder.path(), GalleryWalk::Waits::UntilReached);
    const QList<GalleryShot> shots = walk.run();

    ASSERT_FALSE(shots.isEmpty());
    for (const GalleryShot& shot : shots) {
        SCOPED_TRACE(shot.name.toStdString());
        EXPECT_TRUE(shot.reached) << shot.problem.toStdString();
        if (!shot.reached)
            continue;
        const QImage picture(shot.file);
        ASSERT_FALSE(picture.isNull());
        // The window is phone-sized whatever the platform's pixel ratio.
        EXPECT_EQ(picture.width() * 667, picture.height() * 375);
        // Every label holds its demo text: the system face is as narrow as the phone's.
        EXPECT_TRUE(shot.cutLabels.isEmpty()) << shot.cutLabels.join(QLatin1Char('\n')).toStdString();
    }
    // Every picture a screen of the walk asks for is one of ours.
    EXPECT_EQ(ImageLibrary::missingNames(), QStringList());
    EXPECT_TRUE(writeGalleryIndex(folder.path(), shots));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("index.html"))));
}

} // namespace
