// Pictures for the image tests, drawn here: plain colour fields encoded in the common formats.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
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

} // namespace TestPictures
