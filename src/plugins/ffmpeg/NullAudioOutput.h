#pragma once

#include "AudioOutput.h"

#include <chrono>
#include <mutex>

// The output where there is no sound device (a server, the tests): it plays nothing but consumes
// the samples at their rate, so the clock runs as it would with a device. It stops when it runs
// out of samples, as a device would.
class NullAudioOutput : public AudioOutput
{
public:
    bool open(int sampleRate, int channels) override;
    void write(const char* data, qint64 bytes) override;
    qint64 bufferedBytes() const override;
    qint64 playedBytes() const override;
    void setPaused(bool paused) override;
    void reset() override;

private:
    using Clock = std::chrono::steady_clock;
    // Consumes what the time since the last call played; the caller holds the lock.
    void advance() const;

    mutable std::mutex m_mutex;
    mutable qint64 m_written = 0;
    mutable qint64 m_consumed = 0;
    mutable double m_carry = 0;
    mutable Clock::time_point m_last = Clock::now();
    bool m_paused = true;
};
