// mirelo-demo-server: the application's API and media servers on one port of this machine, with
// sample content, for running the application without the real servers.
//
//   mirelo-demo-server [--port N] [--host ADDRESS] [--data DIR] [--upload-token TOKEN] [--session-ttl SECONDS] [--no-streams]
//                      [--fresh]
//
// The accounts (registered users, their points and sign-ins) are kept in "state.json" in the
// user's data folder for this program, so that they outlive a restart; --fresh starts from the
// sample users alone, forgetting the kept ones.
// Once listening it prints "LISTENING <port>" on stdout, so that a script starting it on port 0
// learns the free port it got, and then "code for <phone>: <code>" for each verification code it
// sends.
#include "demo/server/DemoLaunch.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Pictures are drawn with QPainter, which needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("mirelo-demo-server"));

    const DemoLaunch::Started started = DemoLaunch::start(QGuiApplication::arguments(), DemoOptions::defaultStateFile());
    if (!started.server)
        return started.exitCode;
    return app.exec();
}
