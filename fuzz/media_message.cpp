// A message as the application reads it from a media program (MediaMessage::decode): the program
// plays hostile streams and may be anyone's after them. Whatever the bytes, decoding ends without
// reading past them, and what it takes encodes back to the same bytes (no field was left unread
// or read twice).
#include "platform/media/MediaMessage.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<MediaMessage> message = MediaMessage::decode(bytes);
    if (!message)
        return 0;
    if (message->encode() != bytes)
        FuzzSupport::fail("a message that does not encode back to its bytes was taken");
    if (message->text.toUtf8().size() > MediaMessage::kMaxTextBytes || message->options.size() > MediaMessage::kMaxOptions)
        FuzzSupport::fail("a message past its bounds was taken");
    return 0;
}
