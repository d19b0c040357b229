#include "core/tools/ImageHeaderSize.h"

#include "platform/net/image/PictureFormat.h"
#include "platform/net/image/PngChunks.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {
quint32 bigEndian32(const QByteArray& bytes, int at) { return qFromBigEndian<quint32>(bytes.constData() + at); }
quint16 bigEndian16(const QByteArray& bytes, int at) { return qFromBigEndian<quint16>(bytes.constData() + at); }
quint16 littleEndian16(const QByteArray& bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

// PNG: bytes 16-23 of the file are the IHDR width and height.
QSize pngSize(const QByteArray& bytes)
{
    if (bytes.size() != 8)
        return {};
    const quint32 width = bigEndian32(bytes, 0);
    const quint32 height = bigEndian32(bytes, 4);
    // Sizes past INT_MAX are not pictures anyone can show.
    if (width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return {};
    return QSize(int(width), int(height));
}

// GIF: bytes 6-9 of the file are the logical screen width and height.
QSize gifSize(const QByteArray& bytes)
{
    if (bytes.size() != 4)
        return {};
    return QSize(littleEndian16(bytes, 0), littleEndian16(bytes, 2));
}

// JPEG: the first 210 bytes. In the common camera layouts the frame header's height and width sit
// at 94-97, or at 163-166 when a second quantisation table (0xDB at byte 90) comes first.
QSize jpegSize(const QByteArray& bytes)
{
    constexpr int kRequested = 210;
    constexpr int kShortestSize = 98; // enough to hold bytes 94-97
    const qsizetype length = bytes.size();
    if (length < kShortestSize || length > kRequested)
        return {};
    if (length < kRequested)
        return QSize(bigEndian16(bytes, 96), bigEndian16(bytes, 94));
    const auto at = [&bytes](int index) { return quint8(bytes.at(index)); };
    if (at(21) != 0xDB)
        return {};
    if (at(90) == 0xDB)
        return QSize(bigEndian16(bytes, 165), bigEndian16(bytes, 163));
    return QSize(bigEndian16(bytes, 96), bigEndian16(bytes, 94));
}
} // namespace

QByteArray ImageHeaderSize::rangeFor(const QString& lowerCaseExtension)
{
    if (lowerCaseExtension == QLatin1String("png"))
        return "bytes=16-23";
    if (lowerCaseExtension == QLatin1String("gif"))
        return "bytes=6-9";
    return "bytes=0-209";
}

QSize ImageHeaderSize::fromPartialBytes(const QString& lowerCaseExtension, const QByteArray& bytes)
{
    if (lowerCaseExtension == QLatin1String("png"))
        return pngSize(bytes);
    if (lowerCaseExtension == QLatin1String("gif"))
        return gifSize(bytes);
    return jpegSize(bytes);
}

QSize ImageHeaderSize::fromWholeFile(const QByteArray& bytes)
{
    // The four formats the image downloader reads, never a guess that hands the bytes to every
    // image plugin; a PNG without the text chunks its reader would inflate to find the size.
    const QByteArray format = PictureFormat::of(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    if (format == "png") {
        const PngChunks::Filtered filtered = PngChunks::pictureOnly(bytes);
        if (filtered.refused())
            return {};
        buffer.setData(filtered.png);
    } else {
        buffer.setData(bytes);
    }
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    return size.isEmpty() ? QSize() : size;
}
