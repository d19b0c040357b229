#pragma once

#include <QByteArray>
#include <QSize>

// The logical screen of a GIF file: the canvas its frames are drawn on, which Qt's reader
// allocates whole whatever the size of the frames it reports. A 35-byte file may put a 1 x 1
// frame on a screen of 5792 x 5792 pixels.
class GifScreen
{
public:
    // The screen's width and height (bytes 6 to 9, little-endian); invalid for fewer bytes.
    static QSize of(const QByteArray& data);
};
