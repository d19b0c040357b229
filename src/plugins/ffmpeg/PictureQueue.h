#pragma once

#include <QImage>

#include <condition_variable>
#include <deque>
#include <mutex>

// Pictures decoded and converted ahead, between the video decoder and the thread that shows them
// on the clock. Bounded in pictures and in bytes (large pictures take fewer places, but there is
// always room for one): the decoder waits for room, so it runs a few frames ahead of the screen,
// and a frame's decoding and conversion happen while the ones before it wait for their time.
// Each picture carries the serial of the reading it came from (a seek starts a new one); an end
// marks the last picture of a reading.
class PictureQueue
{
public:
    struct Picture
    {
        QImage image; // null: the end of the stream
        double time = 0; // seconds from the start of the stream
        int serial = 0;
    };

    PictureQueue(int maxPictures, qint64 maxBytes);
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // Waits at most `waitMs` for room; false (the picture not taken) when none came or the queue
    // was aborted.
    bool put(const Picture& picture, int waitMs);
    // Waits at most `waitMs` for a picture; false when none came or the queue was aborted.
    bool take(Picture& picture, int waitMs);
    // The time of the next picture when it is one of reading `serial`; negative when there is none
    // (the queue empty, the end next, or another reading's picture).
    double nextTime(int serial);
    // Empties the queue (the pictures of an earlier reading, after a seek).
    void flush();
    // Wakes and ends every wait for good.
    void abort();

private:
    bool hasRoomFor(const Picture& picture) const;

    const size_t m_maxPictures;
    const qint64 m_maxBytes;
    qint64 m_bytes = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Picture> m_pictures;
    bool m_aborted = false;
};
