/*
 * The decoder's thread appends 16-bit samples with write, and the sink pulls them through
 * Source::readData, which counts the bytes taken in m_pulled. Calls that touch the sink are queued
 * to m_context, so the sink is made, paused and deleted on that object's thread. m_mutex guards
 * the samples, the count and the pause flag shared between these threads. bufferedBytes and
 * playedBytes both derive from m_pulled and the sink's buffer size.
 */
#include "QtAudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMetaObject>

#include <algorithm>
#include <cstring>

// What the sink reads from: the queued samples, then silence, so that it never stops on an
// empty queue (a stall shows as a clock that stands still).
class QtAudioOutput::Source : public QIODevice
{
public:
    explicit Source(QtAudioOutput* output)
        : m_output(output)
    {
    }

    bool isSequential() const override { return true; }
    // Reports data past what the base class holds, since readData always fills the request with
    // samples or silence.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::lock_guard lock(m_output->m_mutex);
        // One frame is two bytes per channel; the floor of 2 covers a channel count of 0. With
        // stereo, 4 bytes: a request of 4099 is cut to 4096, so a frame is never split.
        const qint64 frameBytes = std::max(2, m_output->m_channels * 2);
        maxSize -= maxSize % frameBytes;
        const qint64 taken = std::min<qint64>(maxSize, m_output->m_pending.size());
        std::memcpy(data, m_output->m_pending.constData(), size_t(taken));
        m_output->m_pending.remove(0, taken);
        // Only real samples are counted, so the silence that follows does not move the clock.
        m_output->m_pulled += taken;
        std::memset(data + taken, 0, size_t(maxSize - taken));
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QtAudioOutput* m_output;
};

QtAudioOutput::QtAudioOutput(const QAudioDevice& device)
    : m_device(device)
    , m_context(new QObject)
{
}

QtAudioOutput::~QtAudioOutput()
{
    if (m_sink)
        m_sink->stop();
    delete m_sink;
    delete m_source;
    delete m_context;
}

bool QtAudioOutput::open(int sampleRate, int channels)
{
    {
        std::lock_guard lock(m_mutex);
        m_sampleRate = sampleRate;
        m_channels = channels;
        // Clearing the samples and the count restarts the clock at zero for the new format.
        m_pending.clear();
        m_pulled = 0;
    }
    QMetaObject::invokeMethod(
        m_context,
        [this, sampleRate, channels] {
            QAudioFormat format;
            format.setSampleRate(sampleRate);
            format.setChannelCount(channels);
            format.setSampleFormat(QAudioFormat::Int16);
            m_source = new Source(this);
            m_source->open(QIODevice::ReadOnly);
            m_sink = new QAudioSink(m_device, format);
            // Asks for a tenth of a second of buffer, then reads back the size the sink reports,
            // which the clock subtracts.
            m_sink->setBufferSize(int(bytesPerSecond() / 10));
            m_sink->start(m_source);
            m_sinkBufferBytes = m_sink->bufferSize();
            bool paused;
            {
                std::lock_guard lock(m_mutex);
                paused = m_paused;
            }
            if (paused)
                m_sink->suspend();
        },
        Qt::QueuedConnection);
    // Returns before the sink exists; only the numbers are checked.
    return sampleRate > 0 && channels > 0;
}

void QtAudioOutput::write(const char* data, qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    m_pending.append(data, bytes);
}

qint64 QtAudioOutput::bufferedBytes() const
{
    std::lock_guard lock(m_mutex);
    // Adds what the sink holds, at most its buffer: with a buffer of 17640 and 10000 pulled, 10000
    // counts.
    return m_pending.size() + std::min<qint64>(m_pulled, m_sinkBufferBytes);
}

qint64 QtAudioOutput::playedBytes() const
{
    std::lock_guard lock(m_mutex);
    // With 50000 bytes pulled and a buffer of 17640, 32360 have played; never below zero.
    return std::max<qint64>(0, m_pulled - m_sinkBufferBytes);
}

void QtAudioOutput::setPaused(bool paused)
{
    {
        std::lock_guard lock(m_mutex);
        m_paused = paused;
    }
    QMetaObject::invokeMethod(
        m_context,
        [this, paused] {
            // Before open's queued call the sink is absent; the flag set above is read when it is
            // made.
            if (!m_sink)
                return;
            if (paused)
                m_sink->suspend();
            else
                m_sink->resume();
        },
        Qt::QueuedConnection);
}

void QtAudioOutput::reset()
{
    std::lock_guard lock(m_mutex);
    // Only the queue and the count are cleared; the sink's own buffer plays on.
    m_pending.clear();
    m_pulled = 0;
}

void QtAudioOutput::dispose()
{
    QObject* context = m_context;
    // The context is already gone, so the sink can no longer be reached through it.
    if (!context) {
        delete this;
        return;
    }
    // After every call queued to the sink before; the context goes once its own call is over.
    QMetaObject::invokeMethod(
        context,
        [this, context] {
            // Clearing m_context makes the destructor's delete of it do nothing, leaving the
            // context to deleteLater after this call returns.
            m_context = nullptr;
            context->deleteLater();
            delete this;
        },
        Qt::QueuedConnection);
}
