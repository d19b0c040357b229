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
#include <memory>
#include <sys/resource.h>

namespace {

// The address space the program may take (the limit read back in TheProgramPlaysUnderItsLimits).
constexpr qint64 kProgramLimit = 1024LL * 1024 * 1024;

const QByteArray kPlaylist("application/vnd.apple.mpegurl");
const QByteArray kMp4("video/mp4");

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
    // own beside the first. It comes from a server of its own, as a room's stream does: a hostile
    // stream's connections fill its own server's queue of connections, not the room's.
    void playAnother()
    {
        ASSERT_TRUE(liveFolder.isValid());
        ASSERT_TRUE(liveServer.listen());
        liveServer.serveFolder(QStringLiteral("live/"), liveFolder.path());
        generator = MediaFixtureFiles::startLive(liveFolder.path());
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile playlist(liveFolder.filePath(QStringLiteral("index.m3u8")));
                return playlist.open(QIODevice::ReadOnly) && playlist.readAll().count("#EXTINF") >= 2;
            },
            MachineLoad::scaled(8000)));
        other = std::make_unique<FFmpegStreamPlayer>(liveServer.baseUrl() + QStringLiteral("live/index.m3u8"), roomOptions());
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
    TestServer liveServer;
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

// A real long replay is far inside the limit too: the HLS demuxer keeps a record of a few hundred
// bytes for each segment of the playlist.
TEST_F(StreamPlayerProcessTest, ATwoHourReplayOfOneSecondSegmentsPlaysWellInsideTheLimit)
{
    // A VOD playlist of two hours in 7,200 one-second segments seg0000.ts ... seg7199.ts, each of
    // its own address, answered in turn with the fixtures' ten segments of pictures and sound
    // (their timestamps run on for ten seconds, as far as this test plays).
    constexpr int kSegments = 7200;
    QList<QByteArray> fixtures;
    for (int segment = 0; segment < 10; ++segment) {
        QFile file(QDir(MediaFixtureFiles::folder()).filePath(QStringLiteral("vod/seg%1.ts").arg(segment)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        fixtures << file.readAll();
    }
    QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    for (int segment = 0; segment < kSegments; ++segment)
        playlist += "#EXTINF:1.0,\nseg" + QByteArray::number(segment).rightJustified(4, '0') + ".ts\n";
    playlist += "#EXT-X-ENDLIST\n";
    server.setReply(QStringLiteral("replay/index.m3u8"), { .body = playlist, .contentType = kPlaylist });
    server.setFallbackResponder([fixtures](const RecordedRequest& request) {
        static const QRegularExpression name(QStringLiteral("^replay/seg(\\d{4})\\.ts$"));
        const QRegularExpressionMatch match = name.match(request.action);
        if (!match.hasMatch() || match.captured(1).toInt() >= kSegments)
            return ScriptedReply{ .body = "not found", .contentType = "text/plain", .status = 404 };
        return ScriptedReply{ .body = fixtures[match.captured(1).toInt() % fixtures.size()], .contentType = "video/mp2t" };
    });

    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("replay/index.m3u8"));
    played->prepare();
    played->play();
    MediaPrograms::PeakSampler sampling(before);
    // A second of it played, its pictures painted.
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying() && played->currentTime() > 1.0 && !paints->numbers.empty(); }, MachineLoad::scaled(20000)))
        << events.join(' ').toStdString();
    sampling.stop();

    EXPECT_NEAR(played->duration(), kSegments, 1.0);
    EXPECT_NE(sampling.program(), 0);
    // 51 MB measured, where a playlist of ten such segments took 50 MB: about 170 bytes a segment.
    EXPECT_LT(sampling.peak(), kProgramLimit / 8) << sampling.peak() / (1024 * 1024) << " MB";
    EXPECT_FALSE(finished()) << events.join(' ').toStdString();
    EXPECT_TRUE(played->isPlaying());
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

// How a hostile stream ends.
enum class End
{
    // With the player's error, before anything played.
    Refused,
    // With the player's error, once it has played what it could (or nothing).
    Failed,
    // With the player's error, or it plays on: what the demuxer makes of it is FFmpeg's own, and
    // either way inside the program.
    Either,
};

// Serves a row's stream, with any files it needs made in `folder`; returns its address.
using Serve = std::function<QString(TestServer& server, const QString& folder)>;

struct HostileRow
{
    const char* name;
    Serve serve;
    End end = End::Refused;
};

// One reply at hostile/<path>, made knowing its own address.
Serve replyAt(const char* path, std::function<QByteArray(const QByteArray& address)> body, const QByteArray& contentType)
{
    return [=](TestServer& server, const QString&) {
        const QString action = QStringLiteral("hostile/") + QLatin1String(path);
        const QString address = server.baseUrl() + action;
        server.setReply(action, { .body = body(address.toUtf8()), .contentType = contentType });
        return address;
    };
}

Serve mp4(std::function<QByteArray()> body)
{
    return replyAt("clip.mp4", [body](const QByteArray&) { return body(); }, kMp4);
}

// A transport stream made by ffmpeg of `streams` copies of one H.264 stream of `source` (a lavfi
// source), in programs of 100 streams (a program's table holds about 190).
Serve transportStreamOf(int streams, const char* source)
{
    return [=](TestServer& server, const QString& folder) {
        const QString one = folder + QStringLiteral("/one.ts");
        const QString all = folder + QStringLiteral("/all.ts");
        if (!ffmpeg({ QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QLatin1String(source), QStringLiteral("-c:v"),
                QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"), one }))
            return QString();
        QStringList arguments{ QStringLiteral("-i"), one };
        for (int stream = 0; stream < streams; ++stream)
            arguments << QStringLiteral("-map") << QStringLiteral("0:v");
        for (int first = 0; first < streams; first += 100) {
            QString program = QStringLiteral("program_num=%1").arg(first / 100 + 1);
            for (int stream = first; stream < std::min(streams, first + 100); ++stream)
                program += QStringLiteral(":st=%1").arg(stream);
            arguments << QStringLiteral("-program") << program;
        }
        if (!ffmpeg(arguments + QStringList{ QStringLiteral("-c"), QStringLiteral("copy"), all }))
            return QString();
        server.serveFolder(QStringLiteral("made/"), folder);
        return server.baseUrl() + QStringLiteral("made/all.ts");
    };
}

// The fixtures' one-second segments seg<first>.ts ... seg<last>.ts, as a playlist at
// hostile/ names them.
QList<QByteArray> segments(int first, int last)
{
    QList<QByteArray> named;
    for (int segment = first; segment <= last; ++segment)
        named << "../streams/vod/seg" + QByteArray::number(segment) + ".ts";
    return named;
}

// A live playlist whose every reload names one more sound rendition ("EXT-X-MEDIA") and one more
// segment, the fixtures' one-second ones in turn.
QString renditionsAddedOnEachReload(TestServer& server, const QString&)
{
    QByteArray sound = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
    for (const QByteArray& segment : segments(0, 9))
        sound += "#EXTINF:1.0,\n" + segment + "\n";
    server.setReply(QStringLiteral("hostile/sound.m3u8"), { .body = sound + "#EXT-X-ENDLIST\n", .contentType = kPlaylist });
    auto reloads = std::make_shared<int>(0);
    server.setResponder(QStringLiteral("hostile/live.m3u8"), [reloads](const RecordedRequest&) {
        const int reload = (*reloads)++;
        QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(reload) + "\n";
        for (int rendition = 0; rendition < reload; ++rendition)
            playlist += "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"sound\",NAME=\"sound" + QByteArray::number(rendition) + "\",URI=\"sound.m3u8\"\n";
        for (const QByteArray& segment : segments(std::min(reload, 9), std::min(reload + 2, 9)))
            playlist += "#EXTINF:1.0,\n" + segment + "\n";
        return ScriptedReply{ .body = playlist, .contentType = kPlaylist };
    });
    return server.baseUrl() + QStringLiteral("hostile/live.m3u8");
}

class StreamPlayerHostileStreamTest : public StreamPlayerProcessTest, public ::testing::WithParamInterface<HostileRow>
{
};

// What FFmpeg would allocate for most of these declarations is far past the program's limit (1.2
// to over 7 GB without it), and the kernel refuses it inside the program; the stream limit and the
// bytes read without a packet hold the others, and a crash inside FFmpeg is the program's alone.
// The stream ends with the error, or plays on where that is FFmpeg's to decide, while the
// application and another stream go on.
TEST_P(StreamPlayerHostileStreamTest, EndsWithTheErrorInsideTheProgramsLimitWhileAnotherPlaysOn)
{
    const HostileRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString address = row.serve(server, folder.path());
    ASSERT_FALSE(address.isEmpty());
    playAnother();
    ASSERT_TRUE(waitUntil([&] { return other->isPlaying(); }, MachineLoad::scaled(8000)));

    LogCapture log;
    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(address);
    played->prepare();
    played->play();
    MediaPrograms::PeakSampler sampling(before);
    // The slowest row, the master naming itself, takes a minute alone in the sanitized suite: its
    // nested playlists are each a round trip between the program and the test's server, which a
    // machine whose every core is taken delays by more than its load figure says (over 100 s
    // beside `stress-ng` on every core, at a load figure of 1.2).
    const int endsWithinMs = MachineLoad::scaled(240000);
    if (row.end == End::Either) {
        // Ended, or played on past the reloads that used to end the application.
        ASSERT_TRUE(waitUntil([&] { return finished() || (played->isPlaying() && played->currentTime() > 4.0); }, endsWithinMs))
            << events.join(' ').toStdString();
    } else {
        ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), endsWithinMs)) << events.join(' ').toStdString();
    }
    sampling.stop();

    EXPECT_NE(sampling.program(), 0);
    if (row.end == End::Refused) {
        EXPECT_FALSE(events.contains(QStringLiteral("state:playing")));
    }
    if (finished()) {
        EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
        EXPECT_FALSE(log.lines().filter(QStringLiteral("playback failed")).isEmpty()) << log.lines().join('\n').toStdString();
    }
    EXPECT_LE(sampling.peak(), kProgramLimit) << sampling.peak() / (1024 * 1024) << " MB";
    const size_t shown = otherPaints->numbers.size();
    EXPECT_TRUE(waitUntil([&] { return otherPaints->numbers.size() > shown + 5; }, MachineLoad::scaled(5000)));
    EXPECT_TRUE(other->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamPlayerHostileStreamTest,
    ::testing::Values(HostileRow{ "master playlist of 50,000 variants (1 MB)", replyAt("master.m3u8", [](const QByteArray&) { return CraftedStreams::masterOf(50000); }, kPlaylist) },
        HostileRow{ "master playlist of 780,000 variants (16 MB)", replyAt("master.m3u8", [](const QByteArray&) { return CraftedStreams::masterOf(780000); }, kPlaylist) },
        HostileRow{ "master playlist naming itself 240 times",
            replyAt("master.m3u8", [](const QByteArray& address) { return CraftedStreams::masterNamingItself(address, 240); }, kPlaylist) },
        HostileRow{ "mp4 of 89 M samples in one chunk", mp4([] { return CraftedStreams::mp4Declaring({ 89'000'000 }); }) },
        // The index under the other name the MP4 demuxer reads it by.
        HostileRow{ "mp4 of 89 M samples in a box named hoov", mp4([] { return CraftedStreams::mp4Declaring({ 89'000'000 }).replace("moov", "hoov"); }) },
        // The sample sizes in boxes that are not the sample table's: the demuxer reads a box by its
        // type wherever it stands.
        HostileRow{ "mp4 of 89 M sample sizes inside udta", mp4([] { return CraftedStreams::mp4DeclaringInside("udta", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside meta", mp4([] { return CraftedStreams::mp4DeclaringInside("meta", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside tref", mp4([] { return CraftedStreams::mp4DeclaringInside("tref", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside mvex", mp4([] { return CraftedStreams::mp4DeclaringInside("mvex", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside dinf", mp4([] { return CraftedStreams::mp4DeclaringInside("dinf", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside sinf", mp4([] { return CraftedStreams::mp4DeclaringInside("sinf", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M sample sizes inside schi", mp4([] { return CraftedStreams::mp4DeclaringInside("schi", 89'000'000); }) },
        HostileRow{ "mp4 of 89 M samples in a zlib compressed index", mp4([] { return CraftedStreams::mp4CompressedIndex(89'000'000); }) },
        HostileRow{ "mp4 of two tracks of 40 M samples", mp4([] { return CraftedStreams::mp4Declaring({ 40'000'000, 40'000'000 }); }) },
        HostileRow{ "mp4 whose edit list repeats 100,000 samples 1,000 times", mp4([] { return CraftedStreams::mp4RepeatingEdits(100'000, 1'000); }) },
        // Refused by the stream limit at the 17th track.
        HostileRow{ "mp4 of 999 tracks and a segment index of 30,000 references", mp4([] { return CraftedStreams::mp4TracksAndReferences(999, 30'000); }) },
        // Sixteen tracks, as many as a container may declare, each indexed in every fragment.
        HostileRow{ "mp4 of 16 tracks and 1,000,000 empty fragments", mp4([] { return CraftedStreams::mp4EmptyFragments(16, 1'000'000); }) },
        HostileRow{ "mp4 whose constant IV encryption declares 20 M samples", mp4([] { return CraftedStreams::mp4EncryptedSamples(20'000'000); }) },
        // The demuxer keeps the first 16 streams and drops the others; finding them decodes the first
        // picture of each, some 100 MB apiece.
        HostileRow{ "transport stream of 24 H.264 streams of one 8192 x 8192 picture", transportStreamOf(24, "color=c=gray:s=8192x8192:r=25:d=0.04") },
        // Refused by the stream limit: the demuxer gives up when it meets the 17th while reading.
        HostileRow{ "transport stream of 1,000 H.264 streams of 16 x 16", transportStreamOf(1000, "testsrc=s=16x16:r=25:d=0.2") },
        // Plays its two segments, then reloads: each reload adds what no segment uses.
        HostileRow{ "live playlist of 95,000 unused EXT-X-MAP lines",
            replyAt("live.m3u8", [](const QByteArray&) { return CraftedStreams::livePlaylistWithUnusedMaps(segments(0, 1), 95'000); }, kPlaylist),
            End::Failed },
        // FFmpeg's HLS demuxer crashes on these a few seconds in (the program ends by a signal).
        HostileRow{ "live playlist adding a sound rendition on each reload", renditionsAddedOnEachReload, End::Either }),
    RowNamed());

} // namespace
