#pragma once

#include "AudioOutput.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QIODevice>
#include <QPointer>

#include <atomic>
#include <mutex>

class QAudioSink;

// Sound through Qt Multimedia's QAudioSink on the default device. The sink lives on the GUI
// thread (where the output is made) and pulls the samples the decoder queued; what it has pulled,
// less what its own buffer still holds, is the clock.
class QtAudioOutput : public AudioOutput
{
public:
    // Made on the GUI thread.
    explicit QtAudioOutput(const QAudioDevice& device);
    ~QtAudioOutput() override;

    bool open(int sampleRate, int channels) override;
    void write(const char* data, qint64 bytes) override;
    qint64 bufferedBytes() const override;
    qint64 playedBytes() const override;
    void setPaused(bool paused) override;
    void reset() override;
    // Deleted on the GUI thread, where the sink lives.
    void dispose() override;

private:
    class Source;

    QAudioDevice m_device;
    // Lives on the GUI thread; calls from the decoder's threads are queued to it.
    QPointer<QObject> m_context;
    QAudioSink* m_sink = nullptr;
    Source* m_source = nullptr;
    std::atomic<qint64> m_sinkBufferBytes{ 0 };
    mutable std::mutex m_mutex;
    QByteArray m_pending;
    qint64 m_pulled = 0;
    bool m_paused = true;
};
