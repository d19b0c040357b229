// A picture from a server: the few header bytes the size probe asks for (for a .png, a .gif and
// any other name), the readers of its headers (a PNG cut down to its picture's chunks, a JPEG's
// scans, restarts and kept coefficients, a GIF's logical screen), the whole file as the image
// downloader decodes it (format from the first bytes, JPEG, PNG, GIF and WebP only; no JPEG of
// more scans or work than the limits, none arithmetic-coded, none whose decoder keeps more than
// the memory budget; whole and to cover a small view, never beyond its pixel limits, whatever the
// header claims), and the whole file's header as the size probe reads it when the few bytes tell
// nothing.
//
// Input: the file's bytes. The header readers see the bytes of the file at the offsets their
// range asks for, as a server that honours the range sends them.
#include "core/tools/ImageHeaderSize.h"
#include "platform/net/image/GifScreen.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/JpegScans.h"
#include "platform/net/image/PngChunks.h"

#include "support/FuzzSupport.h"
#include <QtEndian>

#include <QImage>

namespace {

// The bytes a server sends for a "bytes=first-last" range of the file.
QByteArray rangeOf(const QByteArray& file, const QByteArray& range)
{
    const QByteArray span = range.mid(range.indexOf('=') + 1);
    const qsizetype first = span.left(span.indexOf('-')).toLongLong();
    const qsizetype last = span.mid(span.indexOf('-') + 1).toLongLong();
    return file.mid(first, last - first + 1);
}

void readHeaderSize(const QString& extension, const QByteArray& file)
{
    const QByteArray bytes = rangeOf(file, ImageHeaderSize::rangeFor(extension));
    const QSize size = ImageHeaderSize::fromPartialBytes(extension, bytes);
    // No size is QSize(), (-1, -1); a size read is never negative.
    if (size != QSize() && (size.width() < 0 || size.height() < 0))
        FuzzSupport::fail("a picture's header reads as a negative size");
    // Short answers and answers of any length must be read without reading past them.
    ImageHeaderSize::fromPartialBytes(extension, file);
    ImageHeaderSize::fromPartialBytes(extension, file.left(bytes.size() / 2));
}

// The first bytes of the four formats the downloader reads; anything else is refused unread.
bool readableSignature(const QByteArray& file)
{
    return file.startsWith("\x89PNG\r\n\x1a\n") || file.startsWith("\xff\xd8\xff") || file.startsWith("GIF87a") || file.startsWith("GIF89a")
           || (file.startsWith("RIFF") && file.mid(8, 4) == "WEBP");
}

// The chunks a filtered PNG holds: never one but the picture's, never more than the file's bytes.
void readPngChunks(const QByteArray& file)
{
    if (!file.startsWith("\x89PNG\r\n\x1a\n"))
        return;
    const PngChunks::Filtered filtered = PngChunks::pictureOnly(file);
    if (filtered.refused())
        return;
    if (filtered.png.size() > file.size())
        FuzzSupport::fail("a PNG cut down to its picture's chunks grew");
    static const QList<QByteArray> kept = { "IHDR", "PLTE", "tRNS", "IDAT", "IEND", "gAMA", "cHRM", "sRGB" };
    qsizetype at = 8;
    while (at + 8 <= filtered.png.size()) {
        if (!kept.contains(filtered.png.mid(at + 4, 4)))
            FuzzSupport::fail("a PNG cut down to its picture's chunks holds another chunk");
        at += 12 + qsizetype(qFromBigEndian<quint32>(filtered.png.constData() + at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QByteArray& file = input.all();
    for (const char* extension : { "png", "gif", "jpg" })
        readHeaderSize(QString::fromLatin1(extension), file);

    readPngChunks(file);
    const JpegScans::Cost cost = JpegScans::cost(file, ImageDownloader::kMaximumJpegScans);
    if (cost.blockScans < 0 || cost.restarts < 0 || cost.coefficientBytes < 0)
        FuzzSupport::fail("a JPEG's cost is negative");
    const qint64 work = cost.blockScans + cost.restarts * ImageDownloader::kJpegRestartBlocks;
    const QSize screen = GifScreen::of(file);

    const QImage decoded = ImageDownloader::decodeImage(file);
    if (!decoded.isNull() && (decoded.width() <= 0 || decoded.height() <= 0))
        FuzzSupport::fail("a decoded picture has no pixels");
    if (qint64(decoded.width()) * decoded.height() > ImageDownloader::kMaximumDecodedPixels)
        FuzzSupport::fail("a picture decoded whole is beyond what one picture may hold");
    if (!decoded.isNull() && !readableSignature(file))
        FuzzSupport::fail("bytes of another format than JPEG, PNG, GIF and WebP were decoded");
    if (!decoded.isNull() && file.startsWith("\xff\xd8\xff") && cost.scans > ImageDownloader::kMaximumJpegScans)
        FuzzSupport::fail("a JPEG of more scans than the limit was decoded");
    if (!decoded.isNull() && file.startsWith("\xff\xd8\xff") && (cost.arithmetic || work > ImageDownloader::kMaximumJpegBlockScans))
        FuzzSupport::fail("an arithmetic-coded JPEG, or one of more work than the limit, was decoded");
    if (!decoded.isNull() && file.startsWith("\xff\xd8\xff") && cost.coefficientBytes > ImageDownloader::kPictureMemoryBudget)
        FuzzSupport::fail("a JPEG whose decoder keeps more than all pictures may hold was decoded");
    if (!decoded.isNull() && (file.startsWith("GIF87a") || file.startsWith("GIF89a"))
        && qint64(screen.width()) * screen.height() > ImageDownloader::kMaximumDecodedPixels)
        FuzzSupport::fail("a GIF whose screen is beyond what one picture may hold was decoded");
    // As a view that shows it small asks for it: never larger than the whole picture.
    const QImage shown = ImageDownloader::decodeImage(file, QSize(3, 2));
    if (!shown.isNull()
        && (shown.width() <= 0 || shown.height() <= 0
            || (!decoded.isNull() && (shown.width() > decoded.width() || shown.height() > decoded.height()))))
        FuzzSupport::fail("a picture decoded to cover a size is empty or larger than whole");
    // As a view that stretches it over 3 x 2 pixels asks for it: exactly those, or the whole
    // picture (always when that is no larger either way, and when its size is not told before
    // it is read).
    const QImage stretched = ImageDownloader::decodeImage(file, QSize(3, 2), ImageFit::Stretch);
    const bool wholeFits = !decoded.isNull() && decoded.width() <= 3 && decoded.height() <= 2;
    if (!stretched.isNull() && stretched.size() != decoded.size() && (wholeFits || stretched.size() != QSize(3, 2)))
        FuzzSupport::fail("a picture decoded to be stretched over a size is neither that size nor whole");
    const QSize whole = ImageHeaderSize::fromWholeFile(file);
    if (whole != QSize() && whole.isEmpty())
        FuzzSupport::fail("a whole file's header reads as an empty size");
    return 0;
}
