// The demo server's video: a replay (a finished HLS stream of 60 s), highlight videos (MP4) and a
// live HLS stream written in real time while the server runs, all made at start by the media
// fixtures (pictures numbered frame by frame, a 1 kHz tone) in a temporary folder and served
// under /streams/, apart from the uploads under /media/.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class StreamStore
{
public:
    struct StoredFile
    {
        QByteArray data;
        QByteArray contentType;
    };

    // Paths under /streams/ that the records hand out.
    static const QString kReplay;    // "replay/index.m3u8"
    static const QString kLive;      // "live/index.m3u8"
    static QString highlight(int n); // "highlights/clip-<n>.mp4", n from 1 to kHighlights
    static constexpr int kHighlights = 2;

    StreamStore() = default;
    ~StreamStore();
    StreamStore(const StreamStore&) = delete;
    StreamStore& operator=(const StreamStore&) = delete;

    // Starts making the streams on threads of their own (the live one runs until destruction).
    // False where the server was built without FFmpeg.
    bool start();
    bool isStarted() const { return m_started; }

    // The file at a path below /streams/ as it is now; none for anything outside the folder.
    std::optional<StoredFile> file(const QString& relativePath) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::thread m_vod;
    std::thread m_live;
    std::atomic<bool> m_stopping{ false };
    bool m_started = false;
};
