// The worst pictures the image downloader accepts at its size limit (8192 x 8192), decoded as a
// photo saved whole is (ImageDownloader::decodeImage, halved to what one picture may hold),
// beside a plain photo of the same size and pixels:
//  - JPEG: a baseline photo against the same photo progressive, its scans repeated up to the work
//    budget (80 scans of the usual colour subsampling cost exactly 64 Mi blocks);
//  - PNG: an RGB photo against the same pixels with an alpha channel, its image data cut into as
//    many chunks as a PNG may have, beside as many 8 MB text chunks as the download limit allows.
// and two crafted JPEGs at that size that the downloader refuses before decoding, timed as refused
// and, beside, as a bare reader would decode them:
//  - restart-filled: grey, progressive, 9 scans restarting after every block with nothing but the
//    restart markers, then 55 empty scans (64 scans of 1 Mi blocks, exactly the block budget);
//  - CMYK progressive: four full components in one empty scan (133 bytes), whose decoder keeps
//    512 MB of coefficients.
// Every file stays within the 20 MB download limit. The picture is our own: colour gradients
// with a grain the encoders cannot flatten.
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/JpegScans.h"
#include "platform/net/image/PngChunks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 8192;

QImage photo(QImage::Format format)
{
    QImage image(kSide, kSide, format);
    QRandomGenerator noise(7);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int grain = noise.bounded(8) == 0 ? 1 : 0;
            line[x] = qRgba(x * 255 / kSide, (y * 255 / kSide + grain) & 0xff, (x + y) * 127 / kSide, 255 - y * 64 / kSide);
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A photo's JPEG quality; a PNG compressed as far as it goes.
    writer.setQuality(qstrcmp(format, "PNG") == 0 ? 0 : 90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

qsizetype segmentEnd(const QByteArray& bytes, qsizetype at) { return at + 2 + ((qsizetype(uchar(bytes[at + 2])) << 8) | uchar(bytes[at + 3])); }

// Where a scan's coded data ends: at the next marker that is no stuffed zero, fill or restart.
qsizetype scanEnd(const QByteArray& bytes, qsizetype scan)
{
    for (qsizetype at = segmentEnd(bytes, scan); at + 1 < bytes.size(); ++at) {
        const uchar next = uchar(bytes[at + 1]);
        if (uchar(bytes[at]) == 0xff && next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7))
            return at;
    }
    return bytes.size();
}

// The progressive file with its scans, and the Huffman tables each was coded with, repeated in
// their order until it holds `scans`.
QByteArray repeatedScans(const QByteArray& written, int scans)
{
    qsizetype at = 2;
    while (uchar(written[at + 1]) != 0xda && uchar(written[at + 1]) != 0xc4)
        at = segmentEnd(written, at);
    const QByteArray head = written.left(at);
    QList<QByteArray> pieces; // each scan with the tables written just before it
    qsizetype from = at;
    while (at + 3 < written.size() && uchar(written[at + 1]) != 0xd9) {
        if (uchar(written[at + 1]) == 0xda) {
            at = scanEnd(written, at);
            pieces << written.mid(from, at - from);
            from = at;
        } else {
            at = segmentEnd(written, at);
        }
    }
    QByteArray bytes = head;
    for (int scan = 0; scan < scans; ++scan)
        bytes += pieces[scan % pieces.size()];
    return bytes + QByteArray("\xff\xd9", 2);
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    quint32 crc = 0xffffffffu;
    for (const char byte : type + data) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray sum(4, '\0');
    qToBigEndian(~crc, sum.data());
    return chunk + sum;
}

// The PNG with its image data in `pieces` chunks and `texts` compressed text chunks of 8 MB each.
QByteArray splitPng(const QByteArray& written, int pieces, int texts)
{
    QByteArray data;
    qsizetype at = 8;
    while (at + 8 <= written.size()) {
        const qsizetype length = qFromBigEndian<quint32>(written.constData() + at);
        if (written.mid(at + 4, 4) == "IDAT")
            data += written.mid(at + 8, length);
        at += 12 + length;
    }
    const QByteArray text = QByteArray("Comment") + '\0' + '\0' + qCompress(QByteArray(8'000'000, ' '), 9).mid(4);
    QByteArray bytes = written.left(33);
    for (int i = 0; i < texts; ++i)
        bytes += pngChunk("zTXt", text);
    const qsizetype piece = (data.size() + pieces - 1) / pieces;
    for (qsizetype from = 0; from < data.size(); from += piece)
        bytes += pngChunk("IDAT", data.mid(from, piece));
    return bytes + pngChunk("IEND", {});
}

const QByteArray& plainJpeg()
{
    static const QByteArray bytes = encoded(photo(QImage::Format_RGB32), "JPEG");
    return bytes;
}

const QByteArray& worstJpeg()
{
    static const QByteArray bytes = [] {
        const QByteArray written = encoded(photo(QImage::Format_RGB32), "JPEG", true);
        // As many scans as the limits allow.
        int scans = 1;
        while (scans < ImageDownloader::kMaximumJpegScans
               && JpegScans::cost(repeatedScans(written, scans + 1), ImageDownloader::kMaximumJpegScans).blockScans
                      <= ImageDownloader::kMaximumJpegBlockScans)
            ++scans;
        return repeatedScans(written, scans);
    }();
    return bytes;
}

QByteArray jpegSegment(uchar marker, const QByteArray& body)
{
    QByteArray bytes(2, '\xff');
    bytes[1] = char(marker);
    bytes += char((body.size() + 2) >> 8);
    bytes += char((body.size() + 2) & 0xff);
    return bytes + body;
}

// A quantisation table of ones, a progressive frame of `components` components sampled 1 x 1 at
// the size limit, and a DC table of one code.
QByteArray craftedHead(int components)
{
    QByteArray frame(1, 8);
    for (const int side : { kSide, kSide }) {
        frame += char(side >> 8);
        frame += char(side & 0xff);
    }
    frame += char(components);
    for (int c = 1; c <= components; ++c) {
        frame += char(c);
        frame += char(0x11);
        frame += '\0';
    }
    return QByteArray::fromHex("ffd8") + jpegSegment(0xdb, QByteArray(1, '\0') + QByteArray(64, 1)) + jpegSegment(0xc2, frame)
        + jpegSegment(0xc4, QByteArray(1, '\0') + QByteArray(1, 1) + QByteArray(16, '\0'));
}

QByteArray emptyDcScan(int components)
{
    QByteArray body(1, char(components));
    for (int c = 1; c <= components; ++c)
        body += QByteArray(1, char(c)) + QByteArray(1, '\0');
    return jpegSegment(0xda, body + QByteArray(3, '\0'));
}

const QByteArray& restartFilledJpeg()
{
    static const QByteArray bytes = [] {
        constexpr qint64 kBlocks = qint64(kSide / 8) * (kSide / 8);
        QByteArray restarts(kBlocks * 2, '\xff');
        for (qint64 block = 0; block < kBlocks; ++block)
            restarts[block * 2 + 1] = char(0xd0 + block % 8);
        QByteArray file = craftedHead(1) + jpegSegment(0xdd, QByteArray::fromHex("0001"));
        for (int scan = 0; scan < 9; ++scan)
            file += emptyDcScan(1) + restarts;
        for (int scan = 0; scan < 55; ++scan)
            file += emptyDcScan(1);
        return file + QByteArray::fromHex("ffd9");
    }();
    return bytes;
}

const QByteArray& progressiveCmykJpeg()
{
    static const QByteArray bytes = craftedHead(4) + emptyDcScan(4) + QByteArray::fromHex("ffd9");
    return bytes;
}

const QByteArray& plainPng()
{
    static const QByteArray bytes = encoded(photo(QImage::Format_RGB32), "PNG");
    return bytes;
}

const QByteArray& worstPng()
{
    static const QByteArray bytes = [] {
        const QByteArray written = encoded(photo(QImage::Format_ARGB32), "PNG");
        // Text chunks, each inflating to 8 MB, in what the download leaves.
        const QByteArray pictureOnly = splitPng(written, PngChunks::kMaximumChunks - 2, 0);
        const int texts = int((ImageDownloader::kDefaultMaximumBytes - pictureOnly.size()) / 8200);
        return splitPng(written, PngChunks::kMaximumChunks - 2 - texts, texts);
    }();
    return bytes;
}

void decode(benchmark::State& state, const QByteArray& bytes)
{
    state.counters["megabytes"] = double(bytes.size()) / (1024 * 1024);
    if (bytes.size() > ImageDownloader::kDefaultMaximumBytes)
        state.SkipWithError("beyond the download limit");
    if (bytes.startsWith("\xff\xd8"))
        state.counters["scans"] = JpegScans::cost(bytes, ImageDownloader::kMaximumJpegScans).scans;
    for (auto _ : state) {
        const QImage image = ImageDownloader::decodeImage(bytes);
        if (image.isNull())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A file the downloader refuses: what the refusal costs.
void refuse(benchmark::State& state, const QByteArray& bytes)
{
    state.counters["megabytes"] = double(bytes.size()) / (1024 * 1024);
    for (auto _ : state) {
        const QImage image = ImageDownloader::decodeImage(bytes);
        if (!image.isNull())
            state.SkipWithError("decoded, not refused");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same file read by a bare reader, halved as the downloader would: what it would cost unrefused.
void readBare(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(QSize(kSide / 2, kSide / 2));
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PlainJpegAtTheSizeLimit(benchmark::State& state) { decode(state, plainJpeg()); }
void BM_RestartFilledJpegAtTheSizeLimit(benchmark::State& state) { refuse(state, restartFilledJpeg()); }
void BM_RestartFilledJpegAtTheSizeLimitUnrefused(benchmark::State& state) { readBare(state, restartFilledJpeg()); }
void BM_ProgressiveCmykJpegAtTheSizeLimit(benchmark::State& state) { refuse(state, progressiveCmykJpeg()); }
void BM_ProgressiveCmykJpegAtTheSizeLimitUnrefused(benchmark::State& state) { readBare(state, progressiveCmykJpeg()); }
void BM_WorstAcceptedJpegAtTheSizeLimit(benchmark::State& state) { decode(state, worstJpeg()); }
void BM_PlainPngAtTheSizeLimit(benchmark::State& state) { decode(state, plainPng()); }
void BM_WorstAcceptedPngAtTheSizeLimit(benchmark::State& state) { decode(state, worstPng()); }

BENCHMARK(BM_PlainJpegAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WorstAcceptedJpegAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RestartFilledJpegAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RestartFilledJpegAtTheSizeLimitUnrefused)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProgressiveCmykJpegAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ProgressiveCmykJpegAtTheSizeLimitUnrefused)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainPngAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WorstAcceptedPngAtTheSizeLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
