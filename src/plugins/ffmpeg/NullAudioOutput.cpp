/*
 * Plays nothing but counts bytes as if a device consumed them: write adds to m_written, and every
 * call first runs advance, which moves m_consumed on by the elapsed time times bytesPerSecond, in
 * whole frames, under the mutex.
 */
#include "NullAudioOutput.h"

#include <algorithm>

bool NullAudioOutput::open(int sampleRate, int channels)
{
    std::lock_guard lock(m_mutex);
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_written = m_consumed = 0;
    m_carry = 0;
    m_last = Clock::now();
    // The counters are reset even when the rate or channel count is rejected.
    return sampleRate > 0 && channels > 0;
}

void NullAudioOutput::advance() const
{
    const Clock::time_point now = Clock::now();
    if (!m_paused && m_written > m_consumed) {
        // Whole frames only, so that the count stays on a sample boundary.
        const int frameBytes = std::max(1, m_channels * 2);
        m_carry += std::chrono::duration<double>(now - m_last).count() * double(bytesPerSecond());
        // For example, with 4-byte frames and a carry of 10.5 bytes, 2 frames (8 bytes) are
        // consumed and 2.5 is carried.
        const qint64 frames = qint64(m_carry / frameBytes);
        m_carry -= double(frames * frameBytes);
        m_consumed = std::min(m_written, m_consumed + frames * frameBytes);
        // A drained buffer drops the carry, so time spent empty never plays later data at once.
        if (m_consumed == m_written)
            m_carry = 0;
    }
    // This is updated while paused too, so paused time is never counted as played.
    m_last = now;
}

void NullAudioOutput::write(const char*, qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    advance();
    m_written += bytes;
}

qint64 NullAudioOutput::bufferedBytes() const
{
    std::lock_guard lock(m_mutex);
    advance();
    return m_written - m_consumed;
}

qint64 NullAudioOutput::playedBytes() const
{
    std::lock_guard lock(m_mutex);
    advance();
    return m_consumed;
}

void NullAudioOutput::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    advance();
    m_paused = paused;
}

void NullAudioOutput::reset()
{
    std::lock_guard lock(m_mutex);
    m_written = m_consumed = 0;
    m_carry = 0;
    m_last = Clock::now();
}
