#pragma once

#include <cstdint>
#include <vector>

// What the MP4 demuxer allocates for the counts an MP4 file declares, charged as its boxes pass:
// a sample table names how many samples, chunks or entries follow, and the demuxer sizes its
// tables and its index from those counts before it has read them (a few bytes can declare
// millions of one-byte samples). Each sample costs its index entry (24 bytes), the copy an edit
// list makes of it, and its size and time entries; each chunk, keyframe or edit its entry.
//
// The boxes are walked as the bytes go by, at the offsets they arrive at: the demuxer reads the
// boxes it looks into in order and jumps over the others (the media data) to the next box; bytes
// read behind the walk (the media data afterwards) are left alone, and so is a stream after a
// jump past the next box, which the demuxer never makes in the boxes it reads. Any byte stream
// may be fed: one that is not MP4 (an MPEG-TS segment) names no boxes the walk descends into.
class Mp4Charge
{
public:
    static constexpr int64_t kSampleCost = 64;

    // Bytes of the stream from `position` on.
    void feed(int64_t position, const uint8_t* data, int size);
    int64_t charge() const { return m_charge; }

private:
    // A whole box header (and the counts of a table) is in m_header.
    void headerRead();
    // How many bytes of the box after its header hold the counts; 0 for a box without.
    static int countBytes(uint32_t type);

    int64_t m_charge = 0;
    // Where the next box header starts, and the ends of the boxes walked into.
    int64_t m_next = 0;
    std::vector<int64_t> m_ends;
    uint8_t m_header[32] = {};
    int m_have = 0;
    int m_need = 8;
    bool m_stopped = false;
};
