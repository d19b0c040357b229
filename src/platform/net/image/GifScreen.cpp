/*
 * Reads a GIF's logical screen size from the two little-endian 16-bit fields after the six-byte
 * signature.
 */
#include "platform/net/image/GifScreen.h"

#include <QtEndian>

QSize GifScreen::of(const QByteArray& data)
{
    constexpr qsizetype kScreen = 6; // past "GIF87a" or "GIF89a"
    // Fewer than ten bytes yield an invalid size.
    if (data.size() < kScreen + 4)
        return {};
    return QSize(qFromLittleEndian<quint16>(data.constData() + kScreen), qFromLittleEndian<quint16>(data.constData() + kScreen + 2));
}
