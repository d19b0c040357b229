#pragma once

#include "platform/media/MediaMessage.h"

#include <mutex>

// One end of the socket between the application and a media program: whole messages (a
// sequenced-packet socket), each with at most one file descriptor beside it (the memory of a
// picture ring). Sending is safe from any thread; reading is for one thread. Owns the end and
// closes it when destroyed.
class MediaChannel
{
public:
    enum class Read { Message, Nothing, Closed, Malformed };

    // A connected pair: [0] for the application, [1] for the program. Both are closed on exec;
    // the side that starts the program hands [1] on by itself.
    static bool makePair(int ends[2]);

    explicit MediaChannel(int fd);
    ~MediaChannel();
    MediaChannel(const MediaChannel&) = delete;
    MediaChannel& operator=(const MediaChannel&) = delete;

    int fd() const { return m_fd; }
    // False when the message could not go: the other end is gone, or (without `wait`) its
    // queue is full. `passedFd` (when not -1) goes with it and stays the caller's.
    bool send(const MediaMessage& message, bool wait, int passedFd = -1);
    // Reads the next message without waiting. A descriptor that came with it is put in
    // `*receivedFd` (else -1) and is the caller's to close, whatever the result.
    Read read(MediaMessage* message, int* receivedFd);
    // Ends the connection for both sides; later sends fail.
    void close();

private:
    std::mutex m_sendMutex;
    int m_fd;
};
