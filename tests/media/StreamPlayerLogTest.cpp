// FFmpeg's own log lines, written by the media program to the standard error it shares with the
// application: what a stream put in them is escaped as any server text in the log, and a stream
// that makes FFmpeg complain on every picture gets a few lines a second, then a count of the rest.
#include "MachineLoad.h"
#include "PlayerTestFixture.h"
#include "plugins/ffmpeg/FFmpegLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray kPlaylist("application/vnd.apple.mpegurl");

// What this process and the programs it starts write to the standard error while it lives: the
// media program inherits the descriptor.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    bool capturing() const { return m_saved >= 0; }
    QByteArray text() const
    {
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    // The lines of FFmpeg's log ("player: [name @ address] ...").
    QList<QByteArray> ffmpegLines() const
    {
        QList<QByteArray> found;
        for (const QByteArray& line : text().split('\n')) {
            if (line.startsWith("player: ["))
                found << line;
        }
        return found;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

class StreamPlayerLogTest : public PlayerTestFixture
{
};

// A segment address of 48 backspaces, a vertical tab and U+009B around a line of its own, which
// FFmpeg's HLS demuxer names in its error before it refuses the playlist.
TEST_F(StreamPlayerLogTest, AnAddressFFmpegRepeatsIsWrittenEscaped)
{
    const QByteArray forged = "seg" + QByteArray(48, '\b') + "\vplayer: FORGED LINE" + QString(QChar(0x9b)).toUtf8() + ".abc";
    server.setReply(QStringLiteral("forged/index.m3u8"),
        { .body = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + forged + "\n#EXT-X-ENDLIST\n", .contentType = kPlaylist });

    StandardErrorCapture captured;
    ASSERT_TRUE(captured.capturing());
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("forged/index.m3u8"));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), MachineLoad::scaled(20000))) << events.join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return captured.text().contains("FORGED LINE"); }, MachineLoad::scaled(5000))) << captured.text().toStdString();

    const QByteArray text = captured.text();
    EXPECT_TRUE(text.contains("seg" + QByteArray("\\x08").repeated(48) + "\\x0bplayer: FORGED LINE\\x9b.abc")) << text.toStdString();
    EXPECT_FALSE(text.contains('\b'));
    EXPECT_FALSE(text.contains('\v'));
    EXPECT_FALSE(text.contains(QString(QChar(0x9b)).toUtf8()));
}

// `seconds` of H.264 in MPEG-TS, eight slices a picture, with a third of its picture packets
// garbled after their headers: each picture still decodes, and FFmpeg's decoder complains of
// most of them.
QByteArray garbledPictures(const QString& folder, int seconds)
{
    const QString file = folder + QStringLiteral("/clean.ts");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=s=320x180:r=25:d=%1").arg(seconds), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-x264-params"),
            QStringLiteral("slices=8"), QStringLiteral("-g"), QStringLiteral("25"), file });
    if (!ffmpeg.waitForFinished(MachineLoad::scaled(60000)) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    QFile made(file);
    if (!made.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = made.readAll();
    constexpr int kPacket = 188;
    constexpr int kPicturePid = 0x100;
    int pictures = 0;
    for (qsizetype at = 0; at + kPacket <= bytes.size(); at += kPacket) {
        const int pid = ((uchar(bytes[at + 1]) & 0x1f) << 8) | uchar(bytes[at + 2]);
        const bool startsUnit = uchar(bytes[at + 1]) & 0x40;
        if (pid != kPicturePid || startsUnit || ++pictures % 3 != 0)
            continue;
        for (qsizetype byte = at + 8; byte < at + kPacket; byte += 5)
            bytes[byte] = char(bytes[byte] ^ 0x5a);
    }
    return bytes;
}

TEST_F(StreamPlayerLogTest, AFloodOfFFmpegErrorsIsWrittenAFewLinesASecondThenCounted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray garbled = garbledPictures(folder.path(), 4);
    ASSERT_FALSE(garbled.isEmpty());
    server.setReply(QStringLiteral("garbled/seg.ts"), { .body = garbled, .contentType = "video/MP2T" });
    QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:4\n";
    for (int segment = 0; segment < 4; ++segment)
        playlist += "#EXTINF:4.0,\nseg.ts\n";
    server.setReply(QStringLiteral("garbled/index.m3u8"), { .body = playlist + "#EXT-X-ENDLIST\n", .contentType = kPlaylist });

    StandardErrorCapture captured;
    ASSERT_TRUE(captured.capturing());
    QElapsedTimer elapsed;
    elapsed.start();
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("garbled/index.m3u8"));
    played->prepare();
    played->play();
    // The count of what a second left out comes once the second is over.
    ASSERT_TRUE(waitUntil([&] { return captured.text().contains("more lines of FFmpeg's log left out"); }, MachineLoad::scaled(20000)))
        << captured.text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return elapsed.elapsed() > 3000 && captured.text().count("left out") >= 2; }, MachineLoad::scaled(20000)))
        << captured.text().toStdString();
    const QList<QByteArray> lines = captured.ffmpegLines();
    const double seconds = double(elapsed.elapsed()) / 1000;
    played->shutDown();

    // Each second of FFmpeg's log since the first: its few lines. A second began before the
    // first line, and one may have begun just now.
    EXPECT_LE(double(lines.size()), FFmpegLog::kLinesPerSecond * (seconds + 2)) << lines.size() << " lines in " << seconds << " s";
    EXPECT_GE(lines.size(), FFmpegLog::kLinesPerSecond);
}

} // namespace
