#include "Mp4Charge.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t tag(const char (&name)[5]) { return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]); }

uint32_t read32(const uint8_t* at) { return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]; }

uint64_t read64(const uint8_t* at) { return uint64_t(read32(at)) << 32 | read32(at + 4); }

bool isContainer(uint32_t type)
{
    switch (type) {
    case tag("moov"):
    case tag("trak"):
    case tag("mdia"):
    case tag("minf"):
    case tag("stbl"):
    case tag("edts"):
    case tag("moof"):
    case tag("traf"):
        return true;
    default:
        return false;
    }
}

// What one declared entry of the table costs the demuxer, and where its count is (bytes after the
// box header); 0 for a box it keeps nothing per entry for.
struct Table
{
    int64_t cost;
    int countAt;
};

Table tableOf(uint32_t type, uint8_t version)
{
    switch (type) {
    case tag("stsz"):
    case tag("stz2"):
        return { Mp4Charge::kSampleCost, 8 };
    case tag("trun"):
        return { Mp4Charge::kSampleCost, 4 };
    case tag("stts"):
    case tag("ctts"):
    case tag("stco"):
    case tag("co64"):
        return { 8, 4 };
    case tag("stsc"):
        return { 12, 4 };
    case tag("stss"):
    case tag("stps"):
        return { 4, 4 };
    case tag("elst"):
        return { 24, 4 };
    case tag("sbgp"):
        return { 8, version == 1 ? 12 : 8 };
    default:
        return { 0, 0 };
    }
}

} // namespace

int Mp4Charge::countBytes(uint32_t type)
{
    // Version and flags, then the fields up to the count (sbgp's longest form).
    const Table table = tableOf(type, 1);
    return table.cost > 0 ? table.countAt + 4 : 0;
}

void Mp4Charge::feed(int64_t position, const uint8_t* data, int size)
{
    int64_t at = position;
    while (size > 0 && !m_stopped) {
        if (m_have > 0 && at != m_next + m_have) {
            // Not where the header goes on: read again from its start when the demuxer comes back.
            m_have = 0;
            m_need = 8;
        }
        if (m_have == 0) {
            // Behind the next box (media data read afterwards), or past it after a jump.
            if (at + size <= m_next || at > m_next)
                return;
            const int64_t skip = m_next - at;
            at += skip;
            data += skip;
            size -= int(skip);
        }
        const int take = std::min(size, m_need - m_have);
        std::memcpy(m_header + m_have, data, size_t(take));
        m_have += take;
        at += take;
        data += take;
        size -= take;
        if (m_have == m_need)
            headerRead();
    }
}

void Mp4Charge::headerRead()
{
    const uint32_t size32 = read32(m_header);
    const uint32_t type = read32(m_header + 4);
    const int headerLength = size32 == 1 ? 16 : 8;
    if (m_have < headerLength) {
        m_need = headerLength;
        return;
    }
    const int64_t parentEnd = m_ends.empty() ? std::numeric_limits<int64_t>::max() : m_ends.back();
    int64_t size = size32 == 1 ? int64_t(std::min<uint64_t>(read64(m_header + 8), uint64_t(std::numeric_limits<int64_t>::max() / 2))) : int64_t(size32);
    if (size32 == 0)
        size = parentEnd - m_next; // to the end of what holds it
    if (size < headerLength) {
        // The demuxer stops reading boxes here too.
        m_stopped = true;
        return;
    }
    // The counts, as far as the box holds them: never bytes of the box after it.
    const int bytes = int(std::min<int64_t>(countBytes(type), size - headerLength));
    if (m_have < headerLength + bytes) {
        m_need = headerLength + bytes;
        return;
    }
    if (bytes > 0) {
        const uint8_t* fields = m_header + headerLength;
        const Table table = tableOf(type, fields[0]);
        if (table.countAt + 4 <= bytes)
            m_charge += table.cost * int64_t(read32(fields + table.countAt));
    }
    // A box reaching past what holds it is cut at its end, as the demuxer cuts it.
    const int64_t end = size >= parentEnd - m_next ? parentEnd : m_next + size;
    if (isContainer(type)) {
        m_ends.push_back(end);
        m_next += headerLength;
    } else {
        m_next = end;
    }
    while (!m_ends.empty() && m_next >= m_ends.back())
        m_ends.pop_back();
    m_have = 0;
    m_need = 8;
}
