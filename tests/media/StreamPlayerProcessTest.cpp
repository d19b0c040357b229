// Each stream plays in a media program of its own, under the kernel's limits: a program that is
// killed or stops answering ends its stream with the player's error, while the application and
// another stream play on.
#include "CraftedStreams.h"
#include "LogCapture.h"
#include "MachineLoad.h"
#include "MediaPrograms.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// The address space the program may take (the limit read back in TheProgramPlaysUnderItsLimits).
constexpr qint64 kProgramLimit = 1024LL * 1024 * 1024;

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

// Runs ffmpeg with `arguments`; false (and a failure) when it did not end well.
bool ffmpeg(const QStringList& arguments)
{
    QProcess run;
    run.start(QStringLiteral("ffmpeg"), QStringList{ QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y") } + arguments);
    if (run.waitForFinished(MachineLoad::scaled(120000)) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        return true;
    ADD_FAILURE() << "ffmpeg: " << run.readAllStandardError().toStdString();
    return false;
}

// A real long file is far inside the limit: its index is about 24 bytes a sample.
TEST_F(StreamPlayerProcessTest, AFourHourFilePlaysWellInsideTheLimit)
{
    // Ten seconds at 30 frames a second with 44.1 kHz sound, copied 1,440 times over into one file
    // of four hours with its index in front, as a downloaded film is written: 432,000 pictures and
    // 620,000 sound frames.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString clip = folder.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=s=32x32:r=30:d=10"),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=r=44100:d=10"), QStringLiteral("-c:v"),
        QStringLiteral("mpeg4"), QStringLiteral("-g"), QStringLiteral("300"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
        QStringLiteral("16k"), clip }));
    ASSERT_TRUE(ffmpeg({ QStringLiteral("-stream_loop"), QStringLiteral("1439"), QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
        QStringLiteral("-movflags"), QStringLiteral("+faststart"), folder.filePath(QStringLiteral("film.mp4")) }));
    server.serveFolder(QStringLiteral("long/"), folder.path());

    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("long/film.mp4"));
    played->prepare();
    played->play();
    MediaPrograms::PeakSampler sampling(before);
    // A second of it played: its pictures carry no frame numbers to count.
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying() && played->currentTime() > 1.0; }, MachineLoad::scaled(20000)))
        << events.join(' ').toStdString();
    sampling.stop();

    EXPECT_GT(played->duration(), 4 * 3600 - 1);
    EXPECT_NE(sampling.program(), 0);
    EXPECT_LT(sampling.peak(), kProgramLimit / 4) << sampling.peak() / (1024 * 1024) << " MB";
}

// The demuxer keeps a context for every stream a container declares, and the player shows one
// picture and plays one sound: a file of more tracks than real ones carry is refused.
TEST_F(StreamPlayerProcessTest, AFileOfMoreTracksThanTheLimitIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList arguments{ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=s=16x16:r=25:d=1") };
    for (int track = 0; track < 17; ++track)
        arguments << QStringLiteral("-map") << QStringLiteral("0:v");
    ASSERT_TRUE(ffmpeg(arguments + QStringList{ QStringLiteral("-c:v"), QStringLiteral("mpeg4"), folder.filePath(QStringLiteral("tracks.mp4")) }));
    server.serveFolder(QStringLiteral("tracks/"), folder.path());

    LogCapture log;
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("tracks/tracks.mp4"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), MachineLoad::scaled(20000))) << events.join(' ').toStdString();
    EXPECT_FALSE(events.contains(QStringLiteral("state:playing")));
    EXPECT_FALSE(log.lines().filter(QStringLiteral("playback failed")).isEmpty());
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

struct HostileRow
{
    const char* name;
    const char* path;
    std::function<QByteArray(const QByteArray& address)> body;
    QByteArray contentType;
};

class StreamPlayerHostileStreamTest : public StreamPlayerProcessTest, public ::testing::WithParamInterface<HostileRow>
{
};

// What FFmpeg would allocate for each declaration is far past the program's limit (1.2 to over
// 7 GB without it); the kernel refuses it inside the program, whose stream ends with the error,
// while the application and another stream go on.
TEST_P(StreamPlayerHostileStreamTest, EndsWithTheErrorInsideTheProgramsLimitWhileAnotherPlaysOn)
{
    const HostileRow& row = GetParam();
    const QString path = QStringLiteral("hostile/") + QLatin1String(row.path);
    const QString address = server.baseUrl() + path;
    server.setReply(path, { .body = row.body(address.toUtf8()), .contentType = row.contentType });
    playAnother();
    ASSERT_TRUE(waitUntil([&] { return other->isPlaying(); }, MachineLoad::scaled(8000)));

    LogCapture log;
    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(address);
    played->prepare();
    played->play();
    MediaPrograms::PeakSampler sampling(before);
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), MachineLoad::scaled(90000))) << events.join(' ').toStdString();
    sampling.stop();

    EXPECT_NE(sampling.program(), 0);
    EXPECT_FALSE(events.contains(QStringLiteral("state:playing")));
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    EXPECT_LE(sampling.peak(), kProgramLimit) << sampling.peak() / (1024 * 1024) << " MB";
    EXPECT_FALSE(log.lines().filter(QStringLiteral("playback failed")).isEmpty()) << log.lines().join('\n').toStdString();
    const size_t shown = otherPaints->numbers.size();
    EXPECT_TRUE(waitUntil([&] { return otherPaints->numbers.size() > shown + 5; }, MachineLoad::scaled(5000)));
    EXPECT_TRUE(other->isPlaying());
}

const QByteArray kPlaylist("application/vnd.apple.mpegurl");
const QByteArray kMp4("video/mp4");

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerHostileStreamTest,
    ::testing::Values(HostileRow{ "master playlist of 50,000 variants (1 MB)", "master.m3u8", [](const QByteArray&) { return CraftedStreams::masterOf(50000); }, kPlaylist },
        HostileRow{ "master playlist of 780,000 variants (16 MB)", "master.m3u8", [](const QByteArray&) { return CraftedStreams::masterOf(780000); }, kPlaylist },
        HostileRow{ "master playlist naming itself 240 times", "master.m3u8",
            [](const QByteArray& address) { return CraftedStreams::masterNamingItself(address, 240); }, kPlaylist },
        HostileRow{ "mp4 of 89 M samples in one chunk", "clip.mp4", [](const QByteArray&) { return CraftedStreams::mp4Declaring({ 89'000'000 }); }, kMp4 },
        // The index under the other name the MP4 demuxer reads it by.
        HostileRow{ "mp4 of 89 M samples in a box named hoov", "clip.mp4",
            [](const QByteArray&) { return CraftedStreams::mp4Declaring({ 89'000'000 }).replace("moov", "hoov"); }, kMp4 },
        HostileRow{ "mp4 of two tracks of 40 M samples", "clip.mp4",
            [](const QByteArray&) { return CraftedStreams::mp4Declaring({ 40'000'000, 40'000'000 }); }, kMp4 },
        HostileRow{ "mp4 whose edit list repeats 100,000 samples 1,000 times", "clip.mp4",
            [](const QByteArray&) { return CraftedStreams::mp4RepeatingEdits(100'000, 1'000); }, kMp4 }),
    RowNamed());

} // namespace
