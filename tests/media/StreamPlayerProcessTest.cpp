// Each stream plays in a media program of its own, under the kernel's limits: a program that is
// killed or stops answering ends its stream with the player's error, while the application and
// another stream play on.
#include "LogCapture.h"
#include "MachineLoad.h"
#include "MediaPrograms.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// A limit's soft value from /proc/<pid>/limits ("Max address space  1073741824  1073741824  bytes").
QString limitOf(pid_t pid, const QString& name)
{
    for (const QString& line : MediaPrograms::procFile(pid, "limits").split(QLatin1Char('\n'))) {
        if (line.startsWith(name))
            return line.mid(name.size()).simplified().section(QLatin1Char(' '), 0, 0);
    }
    return {};
}

class StreamPlayerProcessTest : public PlayerTestFixture
{
protected:
    // A second stream, a live one (written in real time until the test ends), in a view of its
    // own beside the first.
    void playAnother()
    {
        ASSERT_TRUE(liveFolder.isValid());
        server.serveFolder(QStringLiteral("live/"), liveFolder.path());
        generator = MediaFixtureFiles::startLive(liveFolder.path());
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile playlist(liveFolder.filePath(QStringLiteral("index.m3u8")));
                return playlist.open(QIODevice::ReadOnly) && playlist.readAll().count("#EXTINF") >= 2;
            },
            MachineLoad::scaled(8000)));
        other = std::make_unique<FFmpegStreamPlayer>(server.baseUrl() + QStringLiteral("live/index.m3u8"), roomOptions());
        StreamPlayerView* view = other->view();
        view->setParent(window.get());
        view->setFrame(QRectF(0, 0, 320, 180));
        view->show();
        otherPaints = std::make_unique<FrameNumbers::PaintRecorder>(view);
        other->prepare();
        other->play();
    }

    void TearDown() override
    {
        if (other)
            other->shutDown();
        other.reset();
        PlayerTestFixture::TearDown();
        if (generator)
            MediaFixtureFiles::endLive(*generator);
    }

    QTemporaryDir liveFolder;
    std::unique_ptr<QProcess> generator;
    std::unique_ptr<FFmpegStreamPlayer> other;
    std::unique_ptr<FrameNumbers::PaintRecorder> otherPaints;
};

TEST_F(StreamPlayerProcessTest, TheProgramPlaysUnderItsLimits)
{
    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying(); }, MachineLoad::scaled(5000))) << events.join(' ').toStdString();
    const pid_t program = MediaPrograms::newOne(before);
    ASSERT_NE(program, 0);

    EXPECT_EQ(limitOf(program, QStringLiteral("Max address space")), QStringLiteral("1073741824"));
    EXPECT_EQ(limitOf(program, QStringLiteral("Max core file size")), QStringLiteral("0"));
    EXPECT_EQ(limitOf(program, QStringLiteral("Max open files")), QStringLiteral("64"));
    EXPECT_TRUE(MediaPrograms::procFile(program, "status").contains(QRegularExpression(QStringLiteral("NoNewPrivs:\\s+1"))));
    // None of the application's descriptors (its connections, its files) is the program's: what it
    // holds is its own socket, its connections and its run loop's.
    const qsizetype open = QDir(QStringLiteral("/proc/%1/fd").arg(program)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
    const qsizetype ours = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size();
    EXPECT_LT(open, 16) << open << " open in the program, " << ours << " here";
    // The application itself keeps its own limits.
    rlimit addressSpace{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &addressSpace), 0);
    EXPECT_EQ(addressSpace.rlim_cur, RLIM_INFINITY);
}

struct EndRow
{
    const char* name;
    int signal;
    const char* logged;
    int withinMs;
};

class StreamPlayerProgramEndTest : public StreamPlayerProcessTest, public ::testing::WithParamInterface<EndRow>
{
};

TEST_P(StreamPlayerProgramEndTest, EndsItsStreamWithTheErrorWhileAnotherPlaysOn)
{
    const EndRow& row = GetParam();
    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying(); }, MachineLoad::scaled(5000))) << events.join(' ').toStdString();
    const pid_t program = MediaPrograms::newOne(before);
    ASSERT_NE(program, 0);
    playAnother();
    ASSERT_TRUE(waitUntil([&] { return other->isPlaying(); }, MachineLoad::scaled(8000)));

    LogCapture log;
    ASSERT_EQ(::kill(program, row.signal), 0);
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), MachineLoad::scaled(row.withinMs))) << events.join(' ').toStdString();
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_TRUE(failure.contains(QLatin1String(row.logged))) << failure.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !MediaPrograms::running().contains(program); }, MachineLoad::scaled(5000)));

    // The other stream plays on: new frames come after the first one ended.
    const size_t shown = otherPaints->numbers.size();
    EXPECT_TRUE(waitUntil([&] { return otherPaints->numbers.size() > shown + 5; }, MachineLoad::scaled(5000)));
    EXPECT_TRUE(other->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Ends, StreamPlayerProgramEndTest,
    ::testing::Values(EndRow{ "killed", SIGKILL, "ended by a signal", 5000 },
        // Crashed inside FFmpeg, as a stream made it.
        EndRow{ "crashed", SIGSEGV, "ended by a signal", 5000 },
        // Stopped: it answers nothing and its status page stands still.
        EndRow{ "stopped answering", SIGSTOP, "stopped answering", 20000 }),
    RowNamed());

} // namespace
