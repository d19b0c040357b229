#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A PNG file cut down to the chunks that make its picture, before any reader sees it. Qt's reader
// inflates every compressed text chunk (zTXt, iTXt) at its first look at the header, each up to
// 8 MB: a 1 x 1 picture of a few hundred kilobytes of such chunks costs gigabytes and half a
// minute before any limit is checked. Only the header, the palette and transparency, the colour
// chunks of a fixed size (gAMA, cHRM, sRGB) and the image data pass, each copied whole with its
// checksum; everything after the end chunk is dropped.
class PngChunks
{
public:
    // Beyond this many chunks a file is refused: encoders split the image data into pieces of
    // 8 KB or more, so a 20 MB picture comes in a few thousand; this allows pieces of 320 bytes.
    static constexpr int kMaximumChunks = 65536;

    struct Filtered
    {
        QByteArray png; // empty when refused
        QString error;  // why it was refused
        QSize size;     // from the header
        int bitDepth = 0;
        int colourType = 0;
        bool interlaced = false;
        // Refused as no PNG at all, which a truncated download may be too, not for its chunks.
        bool damaged = false;

        bool refused() const { return png.isEmpty(); }
    };

    // `data` starts with the PNG signature. Refused: a file whose first chunk is no header of
    // 13 bytes (damaged), a chunk whose length passes 2^31 - 1, a kept chunk other than the image data
    // longer than its kind ever is, or more than kMaximumChunks chunks. A chunk cut short by the
    // end of the file is the file's last; a kept one is copied as it is, for the reader to judge.
    static Filtered pictureOnly(const QByteArray& data);
};
