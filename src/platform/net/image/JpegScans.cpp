#include "platform/net/image/JpegScans.h"

#include <QList>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kMarker = 0xff;
constexpr unsigned char kStartOfScan = 0xda;
constexpr unsigned char kRestartInterval = 0xdd;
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

// SOF2, SOF6, SOF10 and SOF14.
bool progressiveFrame(unsigned char marker) { return startsFrame(marker) && (marker & 0x03) == 0x02; }

// A decoder keeps every coefficient of a picture read over several scans: 64 of two bytes a block.
constexpr qint64 kCoefficientBytesPerBlock = 64 * 2;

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

struct Frame
{
    QList<Component> components;
    // Units of the largest sampling: the coding units of a scan of several components.
    qint64 units = 0;

    qint64 blocks() const
    {
        qint64 all = 0;
        for (const Component& component : components)
            all += component.blocks;
        return all;
    }
};

// The blocks of each component of the frame whose segment (after its length) starts at `at`.
Frame frameComponents(const unsigned char* bytes, qsizetype size, qsizetype at, qsizetype end)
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
    Frame frame;
    frame.units = unitsAcross * unitsDown;
    for (int c = 0; c < count; ++c) {
        const unsigned char sampling = bytes[at + 6 + 3 * c + 1];
        frame.components << Component{ bytes[at + 6 + 3 * c], unitsAcross * (sampling >> 4) * unitsDown * (sampling & 0x0f) };
    }
    return frame;
}

struct Scan
{
    qint64 blocks = 0;
    // Coding units: one block each in a scan of one component, a unit of the largest sampling in
    // one of several.
    qint64 units = 0;
    int components = 0;
};

// What the scan whose header (after its length) starts at `at` codes.
Scan scanOf(const unsigned char* bytes, qsizetype at, qsizetype end, const Frame& frame)
{
    if (at >= end)
        return {};
    const int count = bytes[at];
    Scan scan;
    for (int c = 0; c < count && at + 1 + 2 * c < end; ++c) {
        const int id = bytes[at + 1 + 2 * c];
        for (const Component& component : frame.components) {
            if (component.id == id) {
                scan.blocks += component.blocks;
                ++scan.components;
                break;
            }
        }
    }
    scan.units = scan.components > 1 ? frame.units : scan.blocks;
    return scan;
}

} // namespace

JpegScans::Cost JpegScans::cost(const QByteArray& data, int enoughScans)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    Cost cost;
    Frame frame;
    bool framed = false;
    bool progressive = false;
    bool everyComponentAtOnce = true;
    qint64 restartInterval = 0;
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
            progressive = progressiveFrame(marker);
            frame = frameComponents(bytes, size, segment, end);
        }
        if (marker == kRestartInterval && segment + 2 <= end)
            restartInterval = (qint64(bytes[segment]) << 8) | bytes[segment + 1];
        if (marker == kStartOfScan) {
            ++cost.scans;
            const Scan scan = scanOf(bytes, segment, end, frame);
            cost.blockScans += scan.blocks;
            if (restartInterval > 0)
                cost.restarts += (scan.units + restartInterval - 1) / restartInterval;
            if (framed && scan.components < frame.components.size())
                everyComponentAtOnce = false;
            at = endOfScanData(bytes, size, at);
        }
    }
    // Read in one scan of every component, a picture is decoded a row of units at a time; any
    // other way, the decoder holds all its coefficients until the last scan.
    if (framed && cost.scans > 0 && (progressive || !everyComponentAtOnce))
        cost.coefficientBytes = frame.blocks() * kCoefficientBytesPerBlock;
    return cost;
}
