/*
 * Names a picture's format by matching each format's signature at the start of its bytes; data
 * that matches none, or is shorter than a signature, gets an empty name.
 */
#include "platform/net/image/PictureFormat.h"

QByteArray PictureFormat::of(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    // A RIFF file can hold other kinds of data, so its form type at bytes 8 to 11 must also read
    // WEBP.
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}
