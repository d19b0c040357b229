#pragma once

#include <QByteArray>

// The scans of a JPEG file, counted from its markers without decoding anything. A progressive
// decoder works over every block of the picture once per scan, so a file of a few hundred
// kilobytes that repeats its scans thousands of times costs minutes of work; real encoders write
// about ten, a few dozen at most.
class JpegScans
{
public:
    // The start-of-scan markers (0xFFDA) before the end of the picture, walking the segments and
    // skipping each scan's coded data as a decoder does; stops counting once past `enough`.
    static int count(const QByteArray& data, int enough);
};
