#pragma once

// Which addresses the demuxer may open on the player's behalf: the stream's own and every one a
// playlist names (variants, segments, keys). Only the web: "http://" and "https://", and the
// same behind the decryption layer ("crypto+http://", "crypto+https://"). A playlist entry naming
// a local file, a pipe, a concatenation, a piece of another file or inline data is refused.
class StreamAddressPolicy
{
public:
    static bool allows(const char* url);
    // A playlist rather than media, by the address alone (".m3u8" or ".m3u" before any query).
    static bool isPlaylist(const char* url);

    // Handed to the demuxer as its "protocol_whitelist".
    static constexpr const char* protocolWhitelist = "http,https,tcp,tls,crypto";
    // Handed to the demuxer as its "format_whitelist", and by the HLS demuxer to the demuxers of
    // its segments: HLS playlists, MPEG-TS (live rooms, replays and their segments) and MP4 (the
    // media viewer's videos; "mp4" names FFmpeg's demuxer of the whole family). Nothing else a
    // server sends is demuxed.
    static constexpr const char* formatWhitelist = "hls,mpegts,mp4";
};
