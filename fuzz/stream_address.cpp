// An address the player's demuxer is asked to open: the stream's own or one its playlist names
// (a variant, a segment, a key), as StreamAddressPolicy judges it. Whatever it lets through must
// be an http or https address with a host, behind the decryption layer or not.
#include "StreamAddressPolicy.h"
#include "support/FuzzSupport.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A C string ends at its first zero byte, as FFmpeg hands addresses over.
    const std::string address(reinterpret_cast<const char*>(data), size);
    const char* url = address.c_str();
    const bool allowed = StreamAddressPolicy::allows(url);
    StreamAddressPolicy::isPlaylist(url);
    if (!allowed)
        return 0;
    std::string_view text(url);
    if (startsWith(text, "crypto+"))
        text.remove_prefix(7);
    const size_t schemeEnd = startsWith(text, "http://") ? 7 : startsWith(text, "https://") ? 8 : 0;
    if (schemeEnd == 0)
        FuzzSupport::fail("an address that is not on the web was let through");
    if (text.size() == schemeEnd || text[schemeEnd] == '/')
        FuzzSupport::fail("an address without a host was let through");
    return 0;
}
