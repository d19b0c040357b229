#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>

// One message between the application and a media program, over a socket that keeps each
// message whole (a sequenced-packet socket). A message is a type, the length of what follows and
// that many bytes of fields in little-endian order; strings are a length and UTF-8 bytes.
//
// The application reads what a media program sends as outside input: the program plays hostile
// streams and may be anyone's after them. decode() takes only a message of a known type whose
// length is what the bytes hold and whose fields fill it exactly, no string longer than its
// bound; what the values mean (a slot in range, a size the ring holds) is checked by the reader.
struct MediaMessage
{
    enum Type : uint32_t {
        // To the media program.
        Open = 1, // text: the address; options: the demuxer's, then "player:" ones
        Play = 2,
        Pause = 3,
        Seek = 4, // number: seconds
        Painted = 5, // serial
        Release = 6, // ring, slot: the application holds that picture no longer
        ClockOffset = 7, // integer: milliseconds the demuxer's clock runs ahead
        ViewSize = 8, // width, height: the pixels the pictures are shown in
        // From the media program.
        StatusPage = 20, // the status page's memory comes with it (MediaStatusPage)
        Prepared = 21, // number: duration, integer: has video
        FrameRing = 22, // ring, width, height, slotCount; the ring's memory comes with it
        Frame = 23, // ring, slot, serial, number: time
        LoadState = 24, // integer: bits
        SeekAccepted = 25, // serial: the last frame handed over before the seek
        SeekDone = 26, // number: the clock once the frame sought is shown
        Finished = 27, // integer: reason, text: detail
    };

    static constexpr int kHeaderBytes = 8;
    // The largest message: an address and its options.
    static constexpr int kMaxBytes = 16 * 1024;
    static constexpr int kMaxTextBytes = 8 * 1024;
    static constexpr int kMaxOptions = 64;
    // A picture ring: `slotCount` pictures one after another, each `width` × `height` pixels of four
    // bytes (0xffRRGGBB in the machine's order), rows without padding.
    static constexpr uint32_t kBytesPerPixel = 4;
    static constexpr uint32_t kMaxRingSlots = 4;
    static constexpr uint32_t kMaxFrameSide = 8192;

    explicit MediaMessage(Type type = Play)
        : type(type)
    {
    }

    Type type;
    QString text;
    QList<QPair<QString, int32_t>> options;
    double number = 0;
    int64_t integer = 0;
    uint64_t serial = 0;
    uint32_t ring = 0;
    uint32_t slot = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t slotCount = 0;

    QByteArray encode() const;
    static std::optional<MediaMessage> decode(const QByteArray& bytes);
};
