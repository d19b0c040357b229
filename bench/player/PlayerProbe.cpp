// mirelo_player_probe URL: a window with the streaming player's view, playing URL as the live room
// does, that prints the milliseconds from its launch to the first painted frame and ends:
//   mirelo-player-probe: first-frame-ms=<ms>
// The launch is the wall-clock time (seconds, to the microsecond) the caller hands over in
// MIRELO_PLAYER_PROBE, taken just before the program was started (bench/player/measure).
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirelo_player_probe URL\n");
        return 2;
    }
    const double launch = qEnvironmentVariable("MIRELO_PLAYER_PROBE").toDouble();

    View window;
    window.setFrame(QRectF(0, 0, 375, 220));
    window.setBackgroundColor(Qt::black);

    StreamPlayerOptions options = StreamPlayerOptions::defaults();
    options.setFormatOption(QStringLiteral("max_delay"), 250);
    options.setPlayerOption(QStringLiteral("framedrop"), 0);
    FFmpegStreamPlayer player(QString::fromLocal8Bit(argv[1]), options);
    StreamPlayerView* view = player.view();
    view->setParent(&window);
    view->setFrame(QRectF(0, 20, 375, 200));
    view->setBackgroundColor(QColor(20, 20, 20));
    window.show();

    int status = 1;
    QObject observer;
    NotificationCenter::defaultCenter()->addObserver(
        &observer, StreamPlayer::playbackStateDidChangeNotification,
        [&](const Notification&) {
            if (player.playbackState() != StreamPlayer::PlaybackState::Playing)
                return;
            const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
            std::printf("mirelo-player-probe: first-frame-ms=%.1f\n", (now - launch) * 1000);
            std::fflush(stdout);
            status = 0;
            app.quit();
        },
        &player);
    NotificationCenter::defaultCenter()->addObserver(
        &observer, StreamPlayer::playbackDidFinishNotification, [&](const Notification&) { app.quit(); }, &player);
    QTimer::singleShot(15000, &app, &QApplication::quit);
    player.prepare();
    player.play();
    app.exec();
    player.shutDown();
    return status;
}
