// The yardstick of the application's start-up: the least a Qt Widgets program does to show a
// phone-sized window. It carries the same probe as the application (MIRELO_STARTUP_PROBE), so
// that bench/startup/measure times both alike.
#include <QApplication>
#include <QWidget>

#include "app/StartupProbe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartupProbe::installIfRequested(app);

    QWidget window;
    window.resize(375, 667);
    window.show();
    return app.exec();
}
