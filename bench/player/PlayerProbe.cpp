// mirelo_player_probe URL: a 320 × 180 window filled with the streaming player's view, playing URL
// as the live room does. It prints the milliseconds from its launch to the first paint of the view
// holding a decoded frame, once that paint has been handed to the display, and then keeps playing
// until it is ended (bench/player/measure ends it once the frame shows on the screen):
//   mirelo-player-probe: first-paint-ms=<ms>
// The launch is the wall-clock time (seconds, to the microsecond) the launcher hands over in
// MIRELO_LAUNCH_STAMP, taken just before the program was started.
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// The window and the view: the fixtures' picture size, so the frame is drawn one to one, as
// ffplay draws it in its window of the video's size.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kGiveUpMs = 20000;

// Notes the first paint of the view with a frame in it. The paint and the hand-over of the window
// to the display run within the one event that asked for them, so the frame is out once control
// is back in the event loop: the time is read then, from an event posted ahead of the rest.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(StreamPlayerView* view, double launch)
        : m_view(view)
        , m_launch(launch)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint && !m_view->currentImage().isNull()) {
            m_view->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::printf("mirelo-player-probe: first-paint-ms=%.1f\n", (now - m_launch) * 1000);
        std::fflush(stdout);
        return true;
    }

private:
    StreamPlayerView* m_view;
    double m_launch;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirelo_player_probe URL\n");
        return 2;
    }
    const double launch = qEnvironmentVariable("MIRELO_LAUNCH_STAMP").toDouble();

    StreamPlayerOptions options = StreamPlayerOptions::defaults();
    options.setFormatOption(QStringLiteral("max_delay"), 250);
    options.setPlayerOption(QStringLiteral("framedrop"), 0);
    FFmpegStreamPlayer player(QString::fromLocal8Bit(argv[1]), options);
    StreamPlayerView* view = player.view();
    view->setFrame(QRectF(0, 0, kWidth, kHeight));
    FirstPaintWatcher watcher(view, launch);
    view->show();

    // A stream that ends or fails ends the probe: the launcher sees no frame.
    QObject observer;
    NotificationCenter::defaultCenter()->addObserver(
        &observer, StreamPlayer::playbackDidFinishNotification, [&](const Notification&) { app.exit(1); }, &player);
    QTimer::singleShot(kGiveUpMs, &app, [&] { app.exit(1); });
    player.prepare();
    player.play();
    const int status = app.exec();
    player.shutDown();
    return status;
}
