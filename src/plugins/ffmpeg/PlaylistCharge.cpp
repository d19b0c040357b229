#include "PlaylistCharge.h"

#include <algorithm>
#include <string_view>

namespace {

// The demuxer reads a line into a buffer of 4096 bytes and drops the rest of a longer one.
constexpr int64_t kLongestLine = 4095;
constexpr size_t kTagBytes = 32;

bool startsWith(const std::string& text, std::string_view prefix) { return std::string_view(text).substr(0, prefix.size()) == prefix; }

} // namespace

PlaylistCharge::PlaylistCharge(int64_t addressLength)
    : m_addressLength(addressLength)
{
}

void PlaylistCharge::feed(const uint8_t* data, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = char(data[i]);
        // The demuxer ends a line at a line feed, a carriage return or a zero byte.
        if (c == '\n' || c == '\r' || c == '\0') {
            endLine();
            continue;
        }
        if (m_start.size() < kTagBytes)
            m_start.push_back(c);
        ++m_length;
        if (c != ' ' && c != '\t' && c != '\f' && c != '\v')
            m_blank = false;
    }
}

int64_t PlaylistCharge::addressCost(int64_t length) const { return m_addressLength + std::min(length, kLongestLine) + 1; }

void PlaylistCharge::endLine()
{
    const int64_t length = m_length;
    const bool blank = m_blank;
    const std::string start = std::move(m_start);
    m_start.clear();
    m_length = 0;
    m_blank = true;
    if (blank)
        return;
    if (startsWith(start, "#EXT-X-STREAM-INF:")) {
        m_variantNext = true;
    } else if (startsWith(start, "#EXT-X-MEDIA:")) {
        m_charge += kPlaylistCost + addressCost(length);
    } else if (startsWith(start, "#EXT-X-KEY:")) {
        m_keyLength = length;
    } else if (startsWith(start, "#EXT-X-MAP:")) {
        m_charge += kEntryCost + addressCost(length);
    } else if (start.front() == '#') {
        // A comment or a tag that keeps nothing of its own.
    } else if (m_variantNext) {
        m_variantNext = false;
        m_charge += kPlaylistCost + addressCost(length);
    } else {
        m_charge += kEntryCost + addressCost(length) + (m_keyLength > 0 ? addressCost(m_keyLength) : 0);
    }
}
