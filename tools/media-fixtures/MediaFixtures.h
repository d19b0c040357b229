#pragma once

#include <functional>
#include <string>

// Test and demo streams made on libavformat and libavcodec: H.264 at 320 × 180 and 25 frames a
// second with a key frame every second, each frame's number drawn as blocks (FrameMark), and AAC
// sound carrying a 1 kHz tone.
namespace MediaFixtures {

// Whether to go on: asked before every frame of a stream written in real time.
using KeepGoing = std::function<bool()>;

// A finished HLS stream in `folder`: index.m3u8 and one-second segments seg<N>.ts.
bool writeVodHls(const std::string& folder, double seconds, std::string* error);
// An MP4 file with its index in front, so that playback starts before the file is all read.
bool writeMp4(const std::string& file, double seconds, std::string* error);
// An MP4 file of sound alone (the tone), with its index in front.
bool writeSoundMp4(const std::string& file, double seconds, std::string* error);
// An MP4 file of pictures alone (no sound track), with its index in front.
bool writePicturesMp4(const std::string& file, double seconds, std::string* error);
// An MPEG-TS file whose pictures come `picturesBehind` seconds of sound later in the file than
// their time, as a badly interleaved stream has them.
bool writeSoundFirstTs(const std::string& file, double seconds, double picturesBehind, std::string* error);
// A live HLS stream written in real time into `folder`: index.m3u8 names the latest `window`
// one-second segments, older ones are deleted. When `keepGoing` says no, the playlist is ended
// with #EXT-X-ENDLIST.
bool writeLiveHls(const std::string& folder, int window, const KeepGoing& keepGoing, std::string* error);
// A live feed in real time to an RTMP address ("rtmp://host:port/app/name").
bool feedRtmp(const std::string& url, const KeepGoing& keepGoing, std::string* error);

} // namespace MediaFixtures
