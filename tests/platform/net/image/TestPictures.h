// Pictures for the image tests, drawn here: plain colour fields encoded in the common formats.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtEndian>

namespace TestPictures {

inline QImage field(const QColor& color, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QImage field(const QColor& color, int side = 8) { return field(color, QSize(side, side)); }

inline QByteArray encoded(const QColor& color, const char* format, const QSize& size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.write(field(color, size));
    return bytes;
}

inline QByteArray encoded(const QColor& color, const char* format = "PNG", int side = 8) { return encoded(color, format, QSize(side, side)); }

// A PNG of noise, which no compression makes smaller: about three bytes a pixel.
inline QByteArray noisePng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(side);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000 | (random.generate() & 0xffffff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A JPEG of a few hundred bytes whose frame header claims `claimed` pixels: a reader believes the
// claim and, its data running out, fills the rest with grey.
inline QByteArray jpegClaiming(const QSize& claimed)
{
    QByteArray bytes = encoded(Qt::red, "JPEG", QSize(16, 16));
    // The baseline frame header: marker, length, precision, then height and width.
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    qToBigEndian(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

// Where the coded data of the scan whose header starts at `scan` ends: at the next marker that is
// neither a stuffed zero, a fill byte nor a restart marker.
inline qsizetype endOfScan(const QByteArray& bytes, qsizetype scan)
{
    qsizetype at = scan + 2 + ((qsizetype(uchar(bytes[scan + 2])) << 8) | uchar(bytes[scan + 3]));
    for (; at + 1 < bytes.size(); ++at) {
        const uchar next = uchar(bytes[at + 1]);
        if (uchar(bytes[at]) == 0xff && next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7))
            return at;
    }
    return bytes.size();
}

// A progressive JPEG of a colour field whose scans, as an encoder wrote them, are repeated in
// their order until the file holds `scans` of them. Each round starts again with the Huffman
// tables the first scan was coded with, so that every scan decodes.
inline QByteArray progressiveJpeg(int scans, const QColor& color = Qt::red, const QSize& size = QSize(32, 32))
{
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.write(field(color, size));

    // The segments before the first scan, and the Huffman tables among them.
    QByteArray tables;
    qsizetype at = 2;
    while (at + 3 < written.size() && uchar(written[at + 1]) != 0xda) {
        const qsizetype length = 2 + ((qsizetype(uchar(written[at + 2])) << 8) | uchar(written[at + 3]));
        if (uchar(written[at + 1]) == 0xc4)
            tables += written.mid(at, length);
        at += length;
    }
    const QByteArray head = written.left(at);
    // Each scan with the tables written just before it.
    QList<QByteArray> writtenScans;
    qsizetype from = at;
    while (at + 3 < written.size() && uchar(written[at + 1]) != 0xd9) {
        if (uchar(written[at + 1]) == 0xda) {
            at = endOfScan(written, at);
            writtenScans << written.mid(from, at - from);
            from = at;
        } else {
            at += 2 + ((qsizetype(uchar(written[at + 2])) << 8) | uchar(written[at + 3]));
        }
    }
    QByteArray bytes = head;
    for (int scan = 0; scan < scans; ++scan) {
        if (scan > 0 && scan % writtenScans.size() == 0)
            bytes += tables;
        bytes += writtenScans[scan % writtenScans.size()];
    }
    return bytes + QByteArray("\xff\xd9", 2);
}

// A JPEG's first frame header (baseline or progressive) made to claim `claimed` pixels.
inline QByteArray withFrameSize(QByteArray bytes, const QSize& claimed)
{
    qsizetype frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        frame = bytes.indexOf("\xff\xc2");
    qToBigEndian(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

// The progressive JPEG of progressiveJpeg() with its frame marked arithmetic-coded (SOF10): the
// same markers and scans, which a decoder of arithmetic coding reads as such.
inline QByteArray arithmeticJpeg(int scans, const QSize& claimed = QSize(32, 32))
{
    QByteArray bytes = withFrameSize(progressiveJpeg(scans), claimed);
    bytes[bytes.indexOf("\xff\xc2") + 1] = char(0xca);
    return bytes;
}

// CRC-32 as PNG chunks carry it.
inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return chunk + crc;
}

// A PNG of the colour with `chunks` more chunks put in after its header.
inline QByteArray pngWithChunks(const QColor& color, const QSize& size, const QByteArray& chunks)
{
    const QByteArray png = encoded(color, "PNG", size);
    constexpr qsizetype kAfterHeader = 8 + 12 + 13;
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

// A 1 x 1 PNG carrying `count` compressed text chunks (zTXt) of `inflated` bytes each, a few
// kilobytes apiece: a reader inflates each at its first look at the header.
inline QByteArray pngWithTextChunks(int count, int inflated)
{
    // qCompress puts the length before a zlib stream; the chunk holds the stream alone.
    const QByteArray stream = qCompress(QByteArray(inflated, ' '), 9).mid(4);
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += pngChunk("zTXt", QByteArray("Comment") + '\0' + '\0' + stream);
    return pngWithChunks(Qt::red, QSize(1, 1), chunks);
}

// A PNG whose header claims `claimed` pixels of the depth, colour type and interlacing given,
// its image data that of a small field.
inline QByteArray pngClaiming(const QSize& claimed, int bitDepth, int colourType, bool interlaced)
{
    QByteArray png = encoded(Qt::red, "PNG", QSize(16, 16));
    QByteArray header(13, '\0');
    qToBigEndian(quint32(claimed.width()), header.data());
    qToBigEndian(quint32(claimed.height()), header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);
    header[12] = char(interlaced ? 1 : 0);
    return png.left(8) + pngChunk("IHDR", header) + png.mid(8 + 12 + 13);
}

// A real interlaced PNG of 16-bit colour with alpha (eight bytes a pixel), every pixel the same
// opaque red: 4000 x 4000 of them compress to about 124 KB, which a reader holds whole at 128 MB.
inline QByteArray interlacedPng16(const QSize& size)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 16;
    header[9] = 6;
    header[12] = 1;
    // Each of the seven passes of the interlacing holds its own rows, each a filter byte (none)
    // and its pixels.
    constexpr int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    const QByteArray pixel("\xff\xff\x00\x00\x00\x00\xff\xff", 8);
    QByteArray raw;
    for (const auto& pass : kPasses) {
        const int columns = (size.width() - pass[0] + pass[2] - 1) / pass[2];
        const int rows = (size.height() - pass[1] + pass[3] - 1) / pass[3];
        if (columns <= 0 || rows <= 0)
            continue;
        const QByteArray row = QByteArray(1, '\0') + pixel.repeated(columns);
        raw += row.repeated(rows);
    }
    // qCompress puts the length before a zlib stream; the image data is the stream alone.
    const QByteArray stream = qCompress(raw, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", stream) + pngChunk("IEND", {});
}

// A lossless WebP of a small field whose header claims `claimed` pixels.
inline QByteArray losslessWebpClaiming(const QSize& claimed)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "WEBP");
    writer.setQuality(100); // lossless
    writer.write(field(Qt::red, QSize(16, 16)));
    // "VP8L", its length, the signature byte, then 14 bits of width - 1 and 14 of height - 1.
    const qsizetype bits = bytes.indexOf("VP8L") + 9;
    quint32 packed = qFromLittleEndian<quint32>(bytes.constData() + bits);
    packed = (packed & 0xf0000000u) | quint32(claimed.width() - 1) | (quint32(claimed.height() - 1) << 14);
    qToLittleEndian(packed, bytes.data() + bits);
    return bytes;
}

// A GIF of one red pixel, a frame of `frame` pixels at the corner of a logical screen of
// `screen`: 35 bytes.
inline QByteArray gifOnScreen(const QSize& screen, const QSize& frame = QSize(1, 1))
{
    QByteArray bytes("GIF89a");
    const auto le16 = [&bytes](int value) {
        bytes += char(value & 0xff);
        bytes += char(value >> 8);
    };
    le16(screen.width());
    le16(screen.height());
    bytes += QByteArray::fromHex("800000"       // global palette of 2
                                 "ff00000000ff" // red, blue
                                 "2c00000000"); // the frame at 0, 0
    le16(frame.width());
    le16(frame.height());
    bytes += QByteArray::fromHex("0002024401003b"); // one red pixel, the end
    return bytes;
}

// Qt writes no GIF, so this one is put together by hand: a 1x1 animation of two frames, the first
// red (palette index 0) and the second blue (index 1).
inline QByteArray twoFrameGif()
{
    return QByteArray::fromHex("474946383961"
                               "01000100"
                               "80"
                               "00"
                               "00" // GIF89a, 1x1, global palette of 2
                               "ff0000"
                               "0000ff" // red, blue
                               "21f904"
                               "00"
                               "0a00"
                               "00"
                               "00" // frame delay
                               "2c"
                               "00000000"
                               "01000100"
                               "00"
                               "02"
                               "02"
                               "4401"
                               "00" // first frame: index 0
                               "21f904"
                               "00"
                               "0a00"
                               "00"
                               "00"
                               "2c"
                               "00000000"
                               "01000100"
                               "00"
                               "02"
                               "02"
                               "4c01"
                               "00" // second frame: index 1
                               "3b");
}

// The colour in the middle of what the label shows; invalid when it shows nothing.
inline QColor shownColor(const QLabel& label)
{
    const QImage image = label.pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}


// A JPEG segment: its marker, its length, then its body.
inline QByteArray jpegSegment(uchar marker, const QByteArray& body)
{
    QByteArray bytes(2, '\xff');
    bytes[1] = char(marker);
    bytes += char((body.size() + 2) >> 8);
    bytes += char((body.size() + 2) & 0xff);
    return bytes + body;
}

// The start of a crafted JPEG: a quantisation table of ones, a frame header of `components`
// components (ids 1, 2, ...) sampled 1 x 1, and a DC table of one code for the difference 0.
inline QByteArray craftedJpegHead(uchar frameMarker, const QSize& size, int components)
{
    QByteArray frame(1, 8);
    frame += char(size.height() >> 8);
    frame += char(size.height() & 0xff);
    frame += char(size.width() >> 8);
    frame += char(size.width() & 0xff);
    frame += char(components);
    for (int c = 1; c <= components; ++c) {
        frame += char(c);
        frame += char(0x11);
        frame += '\0';
    }
    QByteArray dcTable(1, '\0');
    dcTable += QByteArray(1, 1) + QByteArray(15, '\0') + QByteArray(1, '\0');
    return QByteArray::fromHex("ffd8") + jpegSegment(0xdb, QByteArray(1, '\0') + QByteArray(64, 1)) + jpegSegment(frameMarker, frame)
        + jpegSegment(0xc4, dcTable);
}

// A first DC scan of every one of `components` components, with no data.
inline QByteArray emptyDcScan(int components)
{
    QByteArray body(1, char(components));
    for (int c = 1; c <= components; ++c)
        body += QByteArray(1, char(c)) + QByteArray(1, '\0');
    return jpegSegment(0xda, body + QByteArray::fromHex("000000"));
}

// A progressive CMYK JPEG of `size` (four full components) of one scan with no data, 133 bytes:
// a decoder keeps 128 bytes a block of every component for the whole picture, 512 MB at 8192 x
// 8192.
inline QByteArray progressiveCmykJpeg(const QSize& size = QSize(8192, 8192))
{
    return craftedJpegHead(0xc2, size, 4) + emptyDcScan(4) + QByteArray::fromHex("ffd9");
}

// A progressive grey JPEG of `size` of `empty` scans with no data at all, then `restartFilled`
// scans that restart after every block, each block nothing but its restart marker (the restart
// interval is set before the first of those, so the empty scans restart nowhere): at 8192 x 8192,
// 55 and 9 of them make 64 scans of its 1,048,576 blocks, exactly the work budget in blocks, in
// 18.9 MB.
inline QByteArray restartFilledJpeg(const QSize& size, int restartFilled, int empty)
{
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    QByteArray restarts(blocks * 2, '\xff');
    for (qint64 block = 0; block < blocks; ++block)
        restarts[block * 2 + 1] = char(0xd0 + block % 8);
    QByteArray bytes = craftedJpegHead(0xc2, size, 1);
    for (int scan = 0; scan < empty; ++scan)
        bytes += emptyDcScan(1);
    if (restartFilled > 0)
        bytes += jpegSegment(0xdd, QByteArray::fromHex("0001"));
    for (int scan = 0; scan < restartFilled; ++scan)
        bytes += emptyDcScan(1) + restarts;
    return bytes + QByteArray::fromHex("ffd9");
}

} // namespace TestPictures
