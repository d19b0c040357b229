#pragma once

#include <cstdint>
#include <string>

// What the HLS demuxer keeps for a playlist it reads, charged line by line as the text passes:
// every variant or rendition becomes a playlist of its own (a record of about 10 KB, and the
// reading context and demuxer opened for it), every segment a record holding its resolved
// address and key address. The text itself is not kept: a line of comments costs nothing.
class PlaylistCharge
{
public:
    // Per variant or rendition named.
    static constexpr int64_t kPlaylistCost = 128 * 1024;
    // Per segment or initialisation section, besides its addresses.
    static constexpr int64_t kEntryCost = 128;

    // `addressLength`: the length of the playlist's own address, which every relative address in
    // it is resolved against.
    explicit PlaylistCharge(int64_t addressLength);

    void feed(const uint8_t* data, int size);
    int64_t charge() const { return m_charge; }

private:
    void endLine();
    // What an address named on a line of `length` bytes takes once resolved.
    int64_t addressCost(int64_t length) const;

    const int64_t m_addressLength;
    int64_t m_charge = 0;
    // The line being read: its first bytes (enough for a tag), its length, whether it has more
    // than spaces.
    std::string m_start;
    int64_t m_length = 0;
    bool m_blank = true;
    // The next address names a variant's playlist.
    bool m_variantNext = false;
    // The key address the following segments carry, or 0.
    int64_t m_keyLength = 0;
};
