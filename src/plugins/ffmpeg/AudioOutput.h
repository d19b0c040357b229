#pragma once

#include <QtGlobal>

// Where decoded sound goes: interleaved signed 16-bit samples at one rate. Written from the
// decoder's audio thread, read for the clock from any thread of the engine. The samples the
// output has played are the player's master clock.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // Made ready for this format; the output starts paused. False when it cannot play it.
    virtual bool open(int sampleRate, int channels) = 0;
    // Queues samples; never blocks (the writer keeps bufferedBytes() small).
    virtual void write(const char* data, qint64 bytes) = 0;
    // Written and not yet played.
    virtual qint64 bufferedBytes() const = 0;
    // Played since open() or the last reset().
    virtual qint64 playedBytes() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Drops what is queued and counts from zero again (after a seek).
    virtual void reset() = 0;
    // Lets go of the output from any thread, once nothing writes to it any more: deleted at once,
    // or on the thread its parts live on.
    virtual void dispose() { delete this; }

    // The format open() was given (0 before).
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    qint64 bytesPerSecond() const { return qint64(m_sampleRate) * m_channels * 2; }

protected:
    int m_sampleRate = 0;
    int m_channels = 0;
};
