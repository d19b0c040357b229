// Where the media program is found: beside the executable, or only where MIRELO_MEDIA_PROGRAM names
// it. A setting that names nothing that can run ends the stream with the player's error and says so
// in one line naming the setting, never falling back on another program.
#include "EnvironmentVariable.h"
#include "LogCapture.h"
#include "PlayerTestFixture.h"
#include "RowName.h"
#include "platform/media/StreamEngineLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

struct SettingRow
{
    const char* name;
    // What the setting names, made in `folder`.
    std::function<QString(const QTemporaryDir& folder)> named;
};

class StreamEngineLoaderTest : public PlayerTestFixture, public ::testing::WithParamInterface<SettingRow>
{
protected:
    void TearDown() override
    {
        PlayerTestFixture::TearDown();
        // The build's program again for the tests after this one.
        setting.reset();
        StreamEngineLoader::forgetForTesting();
    }

    std::optional<EnvironmentVariable> setting{ std::in_place, StreamEngineLoader::overrideVariable };
};

TEST_P(StreamEngineLoaderTest, ASettingThatNamesNoProgramEndsTheStreamWithTheErrorAndOneLineNamingIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString named = GetParam().named(folder);
    setting->set(named.toLocal8Bit());
    StreamEngineLoader::forgetForTesting();
    EXPECT_EQ(StreamEngineLoader::candidatePaths().size(), 1) << "the setting is the one place looked at";

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"))) << events.join(' ').toStdString();
    EXPECT_FALSE(played->hasProgram());
    EXPECT_EQ(server.requestCount(QStringLiteral("streams/vod/index.m3u8")), 0);
    const QStringList naming = log.lines().filter(QLatin1String(StreamEngineLoader::overrideVariable));
    ASSERT_EQ(naming.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(naming[0].contains(QStringLiteral("cannot play"))) << naming[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, StreamEngineLoaderTest,
    ::testing::Values(SettingRow{ "a missing file", [](const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("gone/mirelo-media")); } },
        SettingRow{ "a folder without the program", [](const QTemporaryDir& folder) { return folder.path(); } },
        SettingRow{ "a file that cannot be run",
            [](const QTemporaryDir& folder) {
                QFile file(folder.filePath(QStringLiteral("mirelo-media")));
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("#!/bin/sh\n");
                file.close();
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                return file.fileName();
            } }),
    RowNamed());

TEST(StreamEngineLoaderPlacesTest, WithoutTheSettingOnlyThePlacesBesideTheExecutableAreLookedAt)
{
    EnvironmentVariable setting(StreamEngineLoader::overrideVariable);
    qunsetenv(StreamEngineLoader::overrideVariable);
    const QDir beside(QCoreApplication::applicationDirPath());
    EXPECT_EQ(StreamEngineLoader::candidatePaths(),
        QStringList({ beside.filePath(QStringLiteral("plugins/mirelo-media")), beside.filePath(QStringLiteral("mirelo-media")) }));
}

} // namespace
