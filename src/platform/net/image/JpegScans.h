#pragma once

#include <QByteArray>

// The scans of a JPEG file, read from its markers without decoding anything. A progressive
// decoder works over every block of the picture once per scan, so a file of a few hundred
// kilobytes that repeats its scans thousands of times costs minutes of work; real encoders write
// about ten, a few dozen at most.
class JpegScans
{
public:
    // What the headers say decoding the file will cost.
    struct Cost
    {
        int scans = 0;
        // Blocks of 8 x 8 coefficients a decoder works through, over all scans: for each scan,
        // the blocks of each component it codes (a whole number of blocks per unit of the frame's
        // largest sampling, as a decoder pads them).
        qint64 blockScans = 0;
        // Restarts the decoder goes through, over all scans: one every restart interval of coding
        // units. Each resets the decoder's state and looks for its marker, whether or not the
        // blocks between carry any data, so a file of restarts alone costs far more than its blocks.
        qint64 restarts = 0;
        // The coefficients a decoder keeps for the whole picture while it reads a progressive
        // frame, or one whose components come in separate scans (two bytes for each of the 64
        // of every block of every component); 0 for a picture read in one pass.
        qint64 coefficientBytes = 0;
        // The frame is coded arithmetically (SOF9 to SOF15 but the DHT and JPG markers).
        bool arithmetic = false;
    };

    // The start-of-scan markers (0xFFDA) before the end of the picture, walking the segments and
    // skipping each scan's coded data as a decoder does, each costed by the frame header before
    // it; scans before any frame header (which no decoder reads) cost nothing. Stops counting
    // once past `enoughScans`.
    static Cost cost(const QByteArray& data, int enoughScans);
};
