#pragma once

#include <QByteArray>

// The four picture formats the servers send (JPEG, PNG, GIF and WebP), told by a file's first
// bytes, never by its address or content type: left to guess, Qt's reader would hand anything
// else to every image plugin of the system (SVG, TIFF, TGA, ...), each a decoder of its own for a
// server to feed.
class PictureFormat
{
public:
    // "jpeg", "png", "gif" or "webp", as Qt's reader names them; empty for anything else.
    static QByteArray of(const QByteArray& data);
};
