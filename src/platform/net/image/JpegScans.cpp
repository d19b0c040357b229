#include "platform/net/image/JpegScans.h"

#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xff;
constexpr unsigned char kStartOfScan = 0xda;
constexpr unsigned char kEndOfImage = 0xd9;

// Markers that stand alone, without a length: the start of the picture, the restart markers and
// the temporary marker.
bool standsAlone(unsigned char marker) { return marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

// Where the marker that ends a scan's coded data begins: the first 0xFF that is neither a stuffed
// zero nor a restart marker nor a fill byte.
qsizetype endOfScanData(const unsigned char* bytes, qsizetype size, qsizetype from)
{
    qsizetype at = from;
    while (at + 1 < size) {
        const void* found = std::memchr(bytes + at, kMarker, size_t(size - at - 1));
        if (!found)
            return size;
        at = static_cast<const unsigned char*>(found) - bytes;
        const unsigned char next = bytes[at + 1];
        if (next != 0x00 && next != kMarker && !(next >= 0xd0 && next <= 0xd7))
            return at;
        ++at;
    }
    return size;
}

} // namespace

int JpegScans::count(const QByteArray& data, int enough)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    int scans = 0;
    qsizetype at = 2; // past the start of the picture
    while (at + 1 < size && scans <= enough) {
        if (bytes[at] != kMarker || bytes[at + 1] == kMarker) {
            ++at; // a byte between segments, or a fill byte before a marker: a decoder skips it
            continue;
        }
        const unsigned char marker = bytes[at + 1];
        if (marker == kEndOfImage)
            break;
        if (standsAlone(marker) || marker == 0x00) {
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            break;
        const qsizetype length = (qsizetype(bytes[at + 2]) << 8) | bytes[at + 3];
        at += 2 + length;
        if (marker == kStartOfScan) {
            ++scans;
            at = endOfScanData(bytes, size, at);
        }
    }
    return scans;
}
