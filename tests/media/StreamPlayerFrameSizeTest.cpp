// Streams whose pictures claim more than 8192 x 8192 pixels: the player refuses them with its
// error before a frame of that size is allocated.
#include "LogCapture.h"
#include "PlayerTestFixture.h"
#include "RowName.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

constexpr int kClaimedSide = 8200;

// The process's peak resident memory so far, in bytes.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// `seconds` of a 16 x 16 MPEG-2 picture, made by ffmpeg into `file` ("x.ts", or "x.mp4" with
// its index in front).
QByteArray tinyMpeg2(const QString& file, int seconds = 4)
{
    QStringList arguments{ QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("color=c=blue:s=16x16:r=25:d=%1").arg(seconds), QStringLiteral("-c:v"), QStringLiteral("mpeg2video"),
        QStringLiteral("-g"), QStringLiteral("25") };
    if (file.endsWith(QLatin1String(".mp4")))
        arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments << file);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    QFile made(file);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Rewrites the picture size of every MPEG-2 sequence header and sequence extension in `bytes`
// (12 bits each in the header, their top 2 bits in the extension), and the sample description's
// of an MP4 file: the content stays 16 x 16, the size claimed is side x side.
QByteArray claimingSide(QByteArray bytes, int side)
{
    const QByteArray sequenceHeader = QByteArray::fromHex("000001b3");
    const QByteArray sequenceExtension = QByteArray::fromHex("000001b5");
    for (qsizetype at = bytes.indexOf(sequenceHeader); at >= 0 && at + 7 <= bytes.size(); at = bytes.indexOf(sequenceHeader, at + 4)) {
        bytes[at + 4] = char((side >> 4) & 0xff);
        bytes[at + 5] = char(((side & 0xf) << 4) | ((side >> 8) & 0xf));
        bytes[at + 6] = char(side & 0xff);
    }
    const int extension = (side >> 12) & 3;
    for (qsizetype at = bytes.indexOf(sequenceExtension); at >= 0 && at + 7 <= bytes.size(); at = bytes.indexOf(sequenceExtension, at + 4)) {
        if ((quint8(bytes[at + 4]) >> 4) != 1)
            continue;
        bytes[at + 5] = char((quint8(bytes[at + 5]) & 0xfe) | (extension >> 1));
        bytes[at + 6] = char((quint8(bytes[at + 6]) & 0x1f) | ((extension & 1) << 7) | (extension << 5));
    }
    // The visual sample entry: width and height 24 bytes after its type.
    if (const qsizetype entry = bytes.indexOf("mp4v"); entry >= 0 && entry + 32 <= bytes.size()) {
        for (const int offset : { 28, 30 }) {
            bytes[entry + offset] = char(side >> 8);
            bytes[entry + offset + 1] = char(side & 0xff);
        }
    }
    return bytes;
}

// The size ffprobe (which has no pixel limit) reads from the fixture: "8200x8200" and what csv adds.
QString probedSize(const QString& file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=width,height"), QStringLiteral("-of"), QStringLiteral("csv=p=0:s=x"), file });
    probe.waitForFinished(60000);
    // One line for the stream, and again for each program holding it.
    return QString::fromLatin1(probe.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

struct OversizedRow
{
    const char* name;
    const char* made;   // the file ffmpeg makes
    const char* played; // the file played: the one made, or a playlist naming it twice
    // Whether the log names the size: a container that declares it keeps it; FFmpeg forgets the
    // size of a picture it refused to decode.
    bool sizeNamed;
};

class StreamPlayerFrameSizeTest : public PlayerTestFixture, public ::testing::WithParamInterface<OversizedRow>
{
};

TEST_P(StreamPlayerFrameSizeTest, PicturesPastTheLimitEndWithReasonOneBeforeAnyIsAllocated)
{
    const OversizedRow& row = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromLatin1(row.made));
    const QByteArray oversized = claimingSide(tinyMpeg2(file), kClaimedSide);
    ASSERT_FALSE(oversized.isEmpty());
    ASSERT_TRUE(writeFile(file, oversized));
    ASSERT_TRUE(probedSize(file).startsWith(QStringLiteral("%1x%1").arg(kClaimedSide))) << probedSize(file).toStdString();
    const QByteArray segment = row.made;
    ASSERT_TRUE(writeFile(
        folder.filePath(QStringLiteral("index.m3u8")), "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:4.0,\n"
                                                           + segment + "\n#EXTINF:4.0,\n" + segment + "\n#EXT-X-ENDLIST\n"));
    server.serveFolder(QStringLiteral("oversized/"), folder.path());

    LogCapture log;
    const qint64 memoryBefore = peakResidentBytes();
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("oversized/") + QString::fromLatin1(row.played));
    QSize largestShown;
    paints->beforePaint = [&] { largestShown = largestShown.expandedTo(played->view()->currentImage().size()); };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("finish:1"), 20000)) << events.join(' ').toStdString();

    EXPECT_FALSE(played->isPlaying());
    EXPECT_EQ(stateEvents().mid(stateEvents().size() - 2).join(' ').toStdString(), "state:stopped finish:1");
    EXPECT_TRUE(largestShown.isEmpty()) << largestShown.width() << "x" << largestShown.height();
    EXPECT_TRUE(played->view()->currentImage().isNull());
    // Less than the brightness plane of one picture at the limit: no picture of the claimed size
    // was decoded or converted.
    EXPECT_LT(peakResidentBytes() - memoryBefore, qint64(64) * 1024 * 1024);
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_FALSE(failure.isEmpty());
    if (row.sizeNamed) {
        EXPECT_TRUE(failure.contains(QStringLiteral("8200 x 8200"))) << failure.toStdString();
    }
}

// A picture of 8200 x 8200 coded for real (one flat frame), which a decoder without a limit
// decodes.
QByteArray oneLargePicture(const QString& file)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=blue:s=%1x%1:r=1:d=1").arg(kClaimedSide), QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-g"),
            QStringLiteral("1"), file });
    if (!ffmpeg.waitForFinished(180000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    QFile made(file);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

// A stream that opens at 16 x 16 and goes on at 8200 x 8200 in its second segment: the player's
// own decoder refuses those pictures before it allocates one, so none comes out of it to reach
// the converter's limit (whose failure would name the size).
class StreamPlayerGrowingFrameTest : public PlayerTestFixture
{
};

TEST_F(StreamPlayerGrowingFrameTest, PicturesGrowingPastTheLimitMidwayAreRefusedByTheDecoder)
{
    QTemporaryDir folder;
    const QByteArray small = tinyMpeg2(folder.filePath(QStringLiteral("small.ts")), 1);
    const QByteArray grown = oneLargePicture(folder.filePath(QStringLiteral("grown.ts")));
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(grown.isEmpty());
    server.setReply(QStringLiteral("growing/small.ts"), { .body = small, .contentType = "video/MP2T" });
    server.setReply(QStringLiteral("growing/grown.ts"), { .body = grown, .contentType = "video/MP2T" });
    server.setReply(QStringLiteral("growing/index.m3u8"),
        { .body = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXTINF:1.0,\nsmall.ts\n#EXTINF:1.0,\ngrown.ts\n#EXT-X-ENDLIST\n",
            .contentType = "application/vnd.apple.mpegurl" });

    LogCapture log;
    const qint64 memoryBefore = peakResidentBytes();
    FFmpegStreamPlayer* played = makePlayer(server.baseUrl() + QStringLiteral("growing/index.m3u8"));
    QSize largestShown;
    paints->beforePaint = [&] { largestShown = largestShown.expandedTo(played->view()->currentImage().size()); };
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"))) << events.join(' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 20000)) << events.join(' ').toStdString();

    EXPECT_EQ(largestShown, QSize(16, 16));
    // Less than one picture of that size in the decoder.
    EXPECT_LT(peakResidentBytes() - memoryBefore, qint64(64) * 1024 * 1024);
    const QString failure = log.lines().filter(QStringLiteral("playback failed")).join('\n');
    EXPECT_FALSE(failure.contains(QStringLiteral("8200"))) << failure.toStdString();
}

// An MPEG-TS file or an HLS stream of such segments declares no size, and its 16 x 16 content
// fails to decode at the size claimed whatever the limit: it does not tell the limit's work apart.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamPlayerFrameSizeTest, ::testing::Values(OversizedRow{ "mp4 declaring the size", "big.mp4", "big.mp4", true }), RowNamed());

} // namespace
