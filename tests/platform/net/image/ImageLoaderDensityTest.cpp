// Pictures are decoded for the pixels they take on the screen, its density counted: a run of the
// test program on a screen of density 2, where a view of 40 x 30 points takes 80 x 60 pixels.
// Every other test runs at density 1, where points and pixels are the same.
#include "TestPictures.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageLoader.h"

#include <gtest/gtest.h>

namespace {

// Run by the test below in a program of its own, at density 2; disabled in an ordinary run.
TEST(ImageLoaderDensityTest, DISABLED_APictureIsDecodedForThePixelsItTakes)
{
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(QStringLiteral("wide.png"), { .body = TestPictures::encoded(Qt::red, "PNG", QSize(400, 300)), .contentType = "image/png" });
    ImageCache::shared()->clearMemory();

    QObject target;
    QImage applied;
    bool done = false;
    ImageLoader::load(
        &target, QStringLiteral("image"), QUrl(server.baseUrl() + QStringLiteral("wide.png")), QImage(),
        [&](const QImage& image) { applied = image; }, [&](const QImage&, bool, const QString&) { done = true; }, QSizeF(40, 30));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(applied.size(), QSize(80, 60));
}

TEST(ImageLoaderDensityTest, APictureIsDecodedForThePixelsItTakesOnADenseScreen)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ImageLoaderDensityTest.DISABLED_*") });
    ASSERT_TRUE(program.waitForFinished(120000));
    const QByteArray output = program.readAll();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
