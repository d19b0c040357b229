/*
 * Turns a MediaMessage into bytes and back. Writer appends fixed-size little-endian fields and
 * length-prefixed UTF-8 text, and Reader takes them off in the same order, failing for good once
 * any field runs short. writeFields and readFields hold the field order for each type, which must
 * match on both sides. encode() wraps the fields in an eight-byte header of type and body length.
 * decode() checks that header, then requires the fields to fill the body exactly.
 */
#include "platform/media/MediaMessage.h"

#include <QtEndian>

#include <cstring>

namespace {

class Writer
{
public:
    template<typename T>
    void put(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof(T));
    }
    // Doubles travel as their raw 64-bit pattern, copied with memcpy; NaN and infinities pass
    // through unchanged, so judging the value is left to whoever reads it.
    void putNumber(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    // A 32-bit byte count, then the bytes with no terminator: "abc" becomes 03 00 00 00 61 62 63.
    // The text is cut at kMaxTextBytes so that the reader's bound accepts it.
    void putText(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8().left(MediaMessage::kMaxTextBytes);
        put(uint32_t(utf8.size()));
        m_bytes.append(utf8);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads fields off the bytes; once a field runs past their end, every read fails.
class Reader
{
public:
    // Keeps a reference, so the bytes must outlive the reader; `from` is the offset where reading
    // starts.
    explicit Reader(const QByteArray& bytes, int from)
        : m_bytes(bytes)
        , m_at(from)
    {
    }
    template<typename T>
    bool get(T* value)
    {
        // Once m_ok is false every later read fails, so reads can be chained with && and a failure
        // still shows in atEnd(). The remaining-size test runs in qsizetype, so it cannot wrap.
        if (!m_ok || m_bytes.size() - m_at < qsizetype(sizeof(T)))
            return m_ok = false;
        *value = qFromLittleEndian<T>(m_bytes.constData() + m_at);
        m_at += sizeof(T);
        return true;
    }
    bool getNumber(double* value)
    {
        uint64_t bits;
        if (!get(&bits))
            return false;
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
    bool getText(QString* text)
    {
        uint32_t size;
        // The length is bounded before any text bytes are read: with 10 bytes left, a length of 12
        // fails here instead of reading past the end.
        if (!get(&size) || size > uint32_t(MediaMessage::kMaxTextBytes) || m_bytes.size() - m_at < qsizetype(size))
            return m_ok = false;
        *text = QString::fromUtf8(m_bytes.constData() + m_at, qsizetype(size));
        m_at += size;
        return true;
    }
    // Bytes left over after the last field count as failure, just like a short read.
    bool atEnd() const { return m_ok && m_at == m_bytes.size(); }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    bool m_ok = true;
};

// The field order for each type must match readFields case for case; Play, Pause and StatusPage
// carry an empty body.
void writeFields(const MediaMessage& message, Writer& out)
{
    switch (message.type) {
    case MediaMessage::Open:
        out.putText(message.text);
        // Options past kMaxOptions are dropped, and the count matches what is written: 70 options
        // go out as a count of 64 followed by 64 pairs.
        out.put(uint32_t(std::min<qsizetype>(message.options.size(), MediaMessage::kMaxOptions)));
        for (qsizetype i = 0; i < message.options.size() && i < MediaMessage::kMaxOptions; ++i) {
            out.putText(message.options[i].first);
            out.put(message.options[i].second);
        }
        break;
    case MediaMessage::Seek:
        out.putNumber(message.number);
        break;
    case MediaMessage::Painted:
    case MediaMessage::SeekAccepted:
        out.put(message.serial);
        break;
    case MediaMessage::Release:
        out.put(message.ring);
        out.put(message.slot);
        break;
    case MediaMessage::ClockOffset:
    case MediaMessage::LoadState:
        out.put(message.integer);
        break;
    case MediaMessage::Prepared:
        out.putNumber(message.number);
        out.put(message.integer);
        break;
    case MediaMessage::ViewSize:
        out.put(message.width);
        out.put(message.height);
        break;
    case MediaMessage::FrameRing:
        out.put(message.ring);
        out.put(message.width);
        out.put(message.height);
        out.put(message.slotCount);
        break;
    case MediaMessage::Frame:
        out.put(message.ring);
        out.put(message.slot);
        out.put(message.serial);
        out.putNumber(message.number);
        break;
    case MediaMessage::Finished:
        out.put(message.integer);
        out.putText(message.text);
        break;
    case MediaMessage::SeekDone:
        out.putNumber(message.number);
        break;
    case MediaMessage::Play:
    case MediaMessage::Pause:
    case MediaMessage::StatusPage:
        break;
    }
}

bool readFields(MediaMessage& message, Reader& in)
{
    switch (message.type) {
    case MediaMessage::Open: {
        uint32_t count;
        // The count is bounded before the loop starts, so a count near 2^32 taken from the bytes
        // cannot drive it.
        if (!in.getText(&message.text) || !in.get(&count) || count > uint32_t(MediaMessage::kMaxOptions))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            QString name;
            int32_t value;
            if (!in.getText(&name) || !in.get(&value))
                return false;
            message.options.append({ name, value });
        }
        return true;
    }
    case MediaMessage::Seek:
        return in.getNumber(&message.number);
    case MediaMessage::Painted:
    case MediaMessage::SeekAccepted:
        return in.get(&message.serial);
    case MediaMessage::Release:
        return in.get(&message.ring) && in.get(&message.slot);
    case MediaMessage::ClockOffset:
    case MediaMessage::LoadState:
        return in.get(&message.integer);
    case MediaMessage::Prepared:
        return in.getNumber(&message.number) && in.get(&message.integer);
    case MediaMessage::ViewSize:
        return in.get(&message.width) && in.get(&message.height);
    case MediaMessage::FrameRing:
        return in.get(&message.ring) && in.get(&message.width) && in.get(&message.height) && in.get(&message.slotCount);
    case MediaMessage::Frame:
        return in.get(&message.ring) && in.get(&message.slot) && in.get(&message.serial) && in.getNumber(&message.number);
    case MediaMessage::Finished:
        return in.get(&message.integer) && in.getText(&message.text);
    case MediaMessage::SeekDone:
        return in.getNumber(&message.number);
    case MediaMessage::Play:
    case MediaMessage::Pause:
    case MediaMessage::StatusPage:
        return true;
    }
    return false;
}

// Accepts the two runs of enum values, 1 to 8 and 20 to 27; a value between them, such as 9 or 19,
// is refused.
bool knownType(uint32_t type)
{
    return (type >= MediaMessage::Open && type <= MediaMessage::ViewSize) || (type >= MediaMessage::StatusPage && type <= MediaMessage::Finished);
}

} // namespace

// The fields are written first so that their length is known for the header: a Seek is 8 header
// bytes plus 8 bytes of number, 16 in all.
QByteArray MediaMessage::encode() const
{
    Writer fields;
    writeFields(*this, fields);
    const QByteArray body = fields.bytes();
    Writer out;
    out.put(uint32_t(type));
    out.put(uint32_t(body.size()));
    return out.bytes() + body;
}

std::optional<MediaMessage> MediaMessage::decode(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxBytes)
        return std::nullopt;
    Reader header(bytes, 0);
    uint32_t type;
    uint32_t length;
    // The stated length must equal the bytes after the header: a 16-byte Seek must say 8, and any
    // other value refuses the message.
    if (!header.get(&type) || !header.get(&length) || !knownType(type) || length != uint32_t(bytes.size() - kHeaderBytes))
        return std::nullopt;
    MediaMessage message;
    message.type = Type(type);
    Reader fields(bytes, kHeaderBytes);
    // The fields start right after the header, at offset kHeaderBytes.
    if (!readFields(message, fields) || !fields.atEnd())
        return std::nullopt;
    return message;
}
