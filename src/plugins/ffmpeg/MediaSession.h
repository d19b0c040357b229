#pragma once

#include "FrameRingWriter.h"
#include "platform/media/MediaChannel.h"
#include "platform/media/StreamEngine.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>

class QSocketNotifier;
struct MediaMessage;
struct MediaStatusPage;

// The media program's one stream: reads the application's commands from the socket on the main
// thread and drives the engine with them, and sends the engine's news back, its pictures through
// a ring of shared memory and its clock through the status page. The engine's reports come on
// its own threads.
class MediaSession : public QObject, public StreamEngineObserver
{
    Q_OBJECT
public:
    explicit MediaSession(int channelFd);
    ~MediaSession() override;

    // Hands the status page over and starts reading commands; false when the page cannot be made.
    bool start();

    void enginePrepared(double duration, bool hasVideo) override;
    void engineFrame(const QImage& image, double time, quint64 serial) override;
    void engineLoadState(int bits) override;
    void engineSeekDone() override;
    void engineFinished(int reason, const QString& detail) override;

private:
    void readCommands();
    void handle(const MediaMessage& message);
    void open(const MediaMessage& message);
    void beat();
    void send(const MediaMessage& message, int fd = -1);
    // Ends the stream with the player's error, once: the application then ends the program.
    void failStream(const QString& detail);

    MediaChannel m_channel;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_beat;
    MediaStatusPage* m_page = nullptr;
    std::unique_ptr<StreamEngine> m_engine;
    // What the application's demuxer clock runs ahead of the steady clock (tests move it on).
    std::shared_ptr<std::atomic<int64_t>> m_clockOffsetMs = std::make_shared<std::atomic<int64_t>>(0);
    FrameRingWriter m_ring;
    // The pixels the application shows the pictures in; 0 until it says.
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    // The stream's end was sent: nothing the engine reports later goes out.
    std::atomic<bool> m_ended{ false };
    // Held while a frame is sent, and while a seek is made and taken: every frame handed over
    // before the seek is sent before its answer.
    std::mutex m_frameOrder;
};
