#include "platform/net/image/JpegScans.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xff;
constexpr unsigned char kStartOfScan = 0xda;
constexpr unsigned char kEndOfImage = 0xd9;
constexpr int kMaximumComponents = 4; // what decoders read; libjpeg allows ten, none real
constexpr int kBlockSide = 8;

// Markers that stand alone, without a length: the start of the picture, the restart markers and
// the temporary marker.
bool standsAlone(unsigned char marker) { return marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

// The start-of-frame markers: 0xC0 to 0xCF but the Huffman tables (C4), the extension (C8) and
// the arithmetic conditioning (CC).
bool startsFrame(unsigned char marker) { return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc; }

bool arithmeticFrame(unsigned char marker) { return startsFrame(marker) && marker >= 0xc9; }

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

struct Component
{
    int id = 0;
    qint64 blocks = 0;
};

// The blocks of each component of the frame whose segment (after its length) starts at `at`.
QList<Component> frameComponents(const unsigned char* bytes, qsizetype size, qsizetype at, qsizetype end)
{
    // Precision, height, width, component count, then three bytes per component.
    if (at + 6 > end || end > size)
        return {};
    const int height = (bytes[at + 1] << 8) | bytes[at + 2];
    const int width = (bytes[at + 3] << 8) | bytes[at + 4];
    const int count = std::min<int>(bytes[at + 5], kMaximumComponents);
    if (at + 6 + 3 * count > end)
        return {};
    int largestH = 1;
    int largestV = 1;
    for (int c = 0; c < count; ++c) {
        const unsigned char sampling = bytes[at + 6 + 3 * c + 1];
        largestH = std::max(largestH, sampling >> 4);
        largestV = std::max(largestV, sampling & 0x0f);
    }
    const qint64 unitsAcross = (width + kBlockSide * largestH - 1) / (kBlockSide * largestH);
    const qint64 unitsDown = (height + kBlockSide * largestV - 1) / (kBlockSide * largestV);
    QList<Component> components;
    for (int c = 0; c < count; ++c) {
        const unsigned char sampling = bytes[at + 6 + 3 * c + 1];
        components << Component{ bytes[at + 6 + 3 * c], unitsAcross * (sampling >> 4) * unitsDown * (sampling & 0x0f) };
    }
    return components;
}

// The blocks the scan whose header (after its length) starts at `at` codes.
qint64 scanBlocks(const unsigned char* bytes, qsizetype at, qsizetype end, const QList<Component>& frame)
{
    if (at >= end)
        return 0;
    const int count = bytes[at];
    qint64 blocks = 0;
    for (int c = 0; c < count && at + 1 + 2 * c < end; ++c) {
        const int id = bytes[at + 1 + 2 * c];
        for (const Component& component : frame) {
            if (component.id == id) {
                blocks += component.blocks;
                break;
            }
        }
    }
    return blocks;
}

} // namespace

JpegScans::Cost JpegScans::cost(const QByteArray& data, int enoughScans)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    Cost cost;
    QList<Component> frame;
    bool framed = false;
    qsizetype at = 2; // past the start of the picture
    while (at + 1 < size && cost.scans <= enoughScans) {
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
        const qsizetype segment = at + 4;
        const qsizetype end = std::min(at + 2 + length, size);
        at += 2 + length;
        if (startsFrame(marker) && !framed) {
            // A decoder reads the first frame header and refuses any other.
            framed = true;
            cost.arithmetic = arithmeticFrame(marker);
            frame = frameComponents(bytes, size, segment, end);
        }
        if (marker == kStartOfScan) {
            ++cost.scans;
            cost.blockScans += scanBlocks(bytes, segment, end, frame);
            at = endOfScanData(bytes, size, at);
        }
    }
    return cost;
}
