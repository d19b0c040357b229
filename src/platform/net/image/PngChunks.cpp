/*
 * Walks a PNG's chunks from just past the signature, reading each chunk's length and type and
 * checking the length against that kind's limit. Kept chunks are copied whole into a new buffer
 * and the rest are skipped. The first chunk must be the header, and its size, bit depth, colour
 * type and interlace flag are read from fixed offsets. Every refusal returns a fresh result
 * carrying only the error, so its png stays empty.
 */
#include "platform/net/image/PngChunks.h"

#include <QtEndian>

namespace {

constexpr qsizetype kSignatureLength = 8;
// Length, type, then the data and a checksum of four bytes.
constexpr qsizetype kChunkOverhead = 12;
constexpr quint32 kLargestLength = 0x7fffffff;

// The largest data each kept chunk may carry; -1 for the image data, bounded by the file alone.
qint64 largestDataOf(const QByteArray& type)
{
    if (type == "IDAT")
        return -1;
    if (type == "IHDR")
        return 13;
    if (type == "PLTE")
        return 256 * 3;
    if (type == "tRNS")
        return 256;
    if (type == "IEND")
        return 0;
    if (type == "gAMA")
        return 4;
    if (type == "cHRM")
        return 32;
    if (type == "sRGB")
        return 1;
    // A dropped chunk is checked only against kLargestLength, then skipped.
    return -2; // not kept
}

PngChunks::Filtered refusal(const QString& error, bool damaged = false)
{
    PngChunks::Filtered filtered;
    filtered.error = error;
    filtered.damaged = damaged;
    return filtered;
}

} // namespace

PngChunks::Filtered PngChunks::pictureOnly(const QByteArray& data)
{
    const char* bytes = data.constData();
    const qsizetype size = data.size();
    Filtered filtered;
    filtered.png.reserve(size);
    filtered.png.append(data.left(kSignatureLength));
    qsizetype at = kSignatureLength;
    int chunks = 0;
    // A length and type take 8 bytes; fewer trailing bytes end the walk without any refusal.
    while (at + 8 <= size) {
        if (++chunks > kMaximumChunks)
            return refusal(QStringLiteral("PNG of more than %1 chunks").arg(kMaximumChunks));
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        const QByteArray type(bytes + at + 4, 4);
        if (length > kLargestLength)
            return refusal(QStringLiteral("PNG chunk of %1 bytes").arg(length));
        const qint64 largest = largestDataOf(type);
        if (largest >= 0 && length > largest)
            return refusal(QStringLiteral("PNG chunk %1 of %2 bytes").arg(QString::fromLatin1(type.toHex())).arg(length));
        if (chunks == 1) {
            if (type != "IHDR" || length != 13 || at + 8 + 13 > size)
                return refusal(QStringLiteral("PNG without its header"), true);
            // Header data starts at at + 8: width at +8, height at +12, bit depth at +16, colour
            // type at +17, interlace at +20. Dimensions are clamped so they fit in an int.
            filtered.size = QSize(int(qMin<quint32>(qFromBigEndian<quint32>(bytes + at + 8), kLargestLength)),
                int(qMin<quint32>(qFromBigEndian<quint32>(bytes + at + 12), kLargestLength)));
            filtered.bitDepth = uchar(bytes[at + 16]);
            filtered.colourType = uchar(bytes[at + 17]);
            filtered.interlaced = bytes[at + 20] != 0;
        }
        // A chunk running past the end is cut at the end of the file: a 100-byte IDAT with 40
        // bytes left is copied as those 40 bytes, and at becomes size, which ends the loop.
        const qint64 end = qMin<qint64>(at + kChunkOverhead + qint64(length), size);
        if (largest != -2)
            filtered.png.append(bytes + at, end - at);
        at = end;
        if (type == "IEND")
            break;
    }
    // This happens only when fewer than 8 bytes follow the signature.
    if (chunks == 0)
        return refusal(QStringLiteral("PNG without its header"), true);
    return filtered;
}
