#include "StreamAddressPolicy.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so every prefix and suffix passed here must be lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

bool StreamAddressPolicy::allows(const char* url)
{
    // A null address is refused.
    if (!url)
        return false;
    std::string_view text(url);
    if (startsWithNoCase(text, "crypto+"))
        text.remove_prefix(7);
    // A host must follow the scheme: "http:///x" names none.
    for (std::string_view scheme : { std::string_view("http://"), std::string_view("https://") }) {
        if (startsWithNoCase(text, scheme)) {
            const std::string_view rest = text.substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
        }
    }
    return false;
}

bool StreamAddressPolicy::isPlaylist(const char* url)
{
    if (!url)
        return false;
    std::string_view text(url);
    // "a.m3u8?x=1" is tested as "a.m3u8" and counts, while "a.mp4?f=.m3u8" is tested as "a.mp4"
    // and does not.
    const size_t end = text.find_first_of("?#");
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    return endsWithNoCase(text, ".m3u8") || endsWithNoCase(text, ".m3u");
}
