#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Reads a picture's pixel size from a few bytes of its file, so that the size of a remote picture
// can be known without downloading it. Which bytes are asked for depends on the file extension.
// Failing that, from the whole file, still from its header: its pixels are never decoded.
class ImageHeaderSize
{
public:
    // The "Range" header value asking for the bytes that hold the size ("png", "gif", else JPEG).
    static QByteArray rangeFor(const QString& lowerCaseExtension);
    // The size read from exactly those bytes; an empty size when they have another length or do
    // not hold a size where one is expected.
    static QSize fromPartialBytes(const QString& lowerCaseExtension, const QByteArray& bytes);
    // The size the header of a whole JPEG, PNG, GIF or WebP file gives (the format told by its
    // first bytes, as the image downloader tells it); an empty size when the bytes are none of
    // these or tell no size before being decoded. A file of a few hundred bytes
    // may claim 30000 x 30000 pixels: decoding it only to learn its size would freeze the screen.
    static QSize fromWholeFile(const QByteArray& bytes);
};
