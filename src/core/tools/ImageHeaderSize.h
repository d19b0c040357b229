#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Reads a picture's pixel size from a few bytes of its file, so that the size of a remote picture
// can be known without downloading it. Which bytes are asked for depends on the file extension.
class ImageHeaderSize
{
public:
    // The "Range" header value asking for the bytes that hold the size ("png", "gif", else JPEG).
    static QByteArray rangeFor(const QString& lowerCaseExtension);
    // The size read from exactly those bytes; an empty size when they have another length or do
    // not hold a size where one is expected.
    static QSize fromPartialBytes(const QString& lowerCaseExtension, const QByteArray& bytes);
};
