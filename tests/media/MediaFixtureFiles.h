#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// The streams the player tests play, made by tools/media-fixtures once per test program into a
// temporary folder that lives until the program ends: "vod/index.m3u8" (10 s of one-second
// segments seg0.ts ... seg9.ts), "clip.mp4" (10 s), "sound.mp4" (3 s of sound alone),
// "silent.mp4" (6 s of pictures alone) and "sound-first.ts" (8 s whose pictures come 3 s of sound later in the file than their time).
class MediaFixtureFiles
{
public:
    static QString folder();
    // The generator program.
    static QString toolPath();

    // A live HLS stream written in real time into `folder` (three one-second segments) until
    // endLive() or the process ends.
    static std::unique_ptr<QProcess> startLive(const QString& folder);
    static std::unique_ptr<QProcess> startRtmpFeed(const QString& url);
    // How long after the earliest of a stream file's streams its pictures start, in seconds, as
    // ffprobe reads it (the player's clock counts from that earliest start); NaN where it cannot.
    // The sound's encoder primes the sound, so the fixtures' first picture comes a little after
    // their first sound.
    static double picturesStart(const QString& file);
    // Asks the generator to end (the live playlist gets #EXT-X-ENDLIST) and waits for it.
    static bool endLive(QProcess& process, int timeoutMs = 5000);
};
