// Makes the streams the player's tests, the demo server and the benchmark play.
//   mirelo-media-fixtures vod-hls FOLDER [SECONDS]   a finished HLS stream (10 s)
//   mirelo-media-fixtures mp4 FILE [SECONDS]         an MP4 file with its index in front (10 s)
//   mirelo-media-fixtures sound-mp4 FILE [SECONDS]   the same with sound alone (10 s)
//   mirelo-media-fixtures pictures-mp4 FILE [SECONDS]  the same with pictures alone (10 s)
//   mirelo-media-fixtures sound-first-ts FILE [SECONDS]  an MPEG-TS file (10 s) whose pictures
//                                                    come 3 s of sound later than their time
//   mirelo-media-fixtures live-hls FOLDER [WINDOW]   a live HLS stream in real time over WINDOW (3)
//                                                    one-second segments
//   mirelo-media-fixtures rtmp URL                   a live feed in real time to an RTMP server
// The live ones run until a line "end" arrives on the standard input or it is closed; the live
// HLS stream then ends its playlist with #EXT-X-ENDLIST.
#include "MediaFixtures.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

int usage()
{
    std::cerr << "usage: mirelo-media-fixtures vod-hls FOLDER [SECONDS] | mp4 FILE [SECONDS] | sound-mp4 FILE [SECONDS] | "
                 "pictures-mp4 FILE [SECONDS] | "
                 "sound-first-ts FILE [SECONDS] | live-hls FOLDER [WINDOW] | rtmp URL\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::string target = argv[2];
    const double number = argc > 3 ? std::atof(argv[3]) : 0;

    av_log_set_level(AV_LOG_ERROR);
    std::atomic<bool> keepGoing{ true };
    std::thread watcher;
    if (command == "live-hls" || command == "rtmp") {
        watcher = std::thread([&keepGoing] {
            std::string line;
            while (std::getline(std::cin, line) && line != "end") {}
            keepGoing = false;
        });
        watcher.detach();
    }
    const auto going = [&keepGoing] { return keepGoing.load(); };

    std::string error;
    bool done = false;
    if (command == "vod-hls")
        done = MediaFixtures::writeVodHls(target, number > 0 ? number : 10, &error);
    else if (command == "mp4")
        done = MediaFixtures::writeMp4(target, number > 0 ? number : 10, &error);
    else if (command == "sound-mp4")
        done = MediaFixtures::writeSoundMp4(target, number > 0 ? number : 10, &error);
    else if (command == "pictures-mp4")
        done = MediaFixtures::writePicturesMp4(target, number > 0 ? number : 10, &error);
    else if (command == "sound-first-ts")
        done = MediaFixtures::writeSoundFirstTs(target, number > 0 ? number : 10, 3, &error);
    else if (command == "live-hls")
        done = MediaFixtures::writeLiveHls(target, number > 0 ? int(number) : 3, going, &error);
    else if (command == "rtmp")
        done = MediaFixtures::feedRtmp(target, going, &error);
    else
        return usage();
    if (!done) {
        std::cerr << "mirelo-media-fixtures: " << error << "\n";
        return 1;
    }
    std::fflush(stdout);
    // The watcher may still wait on the input; the process ends without it.
    std::_Exit(0);
}
