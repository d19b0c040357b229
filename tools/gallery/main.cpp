// mirelo-gallery: one picture of every screen built so far.
//
//   mirelo-gallery [--out DIR]
//
// Starts the demo server inside the process on a free loopback port, points the application at
// it, walks through the screens (GalleryWalk) and writes <DIR>/<stop>.png and <DIR>/index.html.
// Settings and caches go to test folders, so the walk never touches a real user's data. Exits
// with 1 when a stop was not reached; labels that cut their text are listed under their stop (and
// fail the end-to-end test, which runs the same walk).
#include "app/ApplicationScreens.h"
#include "demo/server/DemoServer.h"
#include "gallery/GalleryIndex.h"
#include "gallery/GalleryWalk.h"
#include "platform/foundation/SystemFont.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
#ifdef MIRELO_MEDIA_PROGRAM_PATH
    if (qEnvironmentVariableIsEmpty("MIRELO_MEDIA_PROGRAM"))
        qputenv("MIRELO_MEDIA_PROGRAM", MIRELO_MEDIA_PROGRAM_PATH);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirelo-gallery"));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication::setApplicationVersion(QStringLiteral(MIRELO_VERSION));
    SystemFont::installAsApplicationFont();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pictures of every Mirelo screen, against the demo server"));
    parser.addHelpOption();
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Folder for the pictures and index.html."), QStringLiteral("DIR"), QStringLiteral("build/gallery"));
    parser.addOption(out);
    parser.process(app);

    DemoServer server;
    if (!server.load() || server.listen() == 0) {
        std::fprintf(stderr, "mirelo-gallery: the demo server did not start: %s\n", qPrintable(server.loadErrors().join(QStringLiteral("; "))));
        return 2;
    }
    // The highlight videos the media viewer plays.
    server.startStreams();
    qputenv("MIRELO_API_BASE", server.baseUrl().toUtf8());
    qputenv("MIRELO_MEDIA_BASE", server.baseUrl().toUtf8());
    // A fixed place for the one location fix: People's Square, Shanghai.
    qputenv("MIRELO_LOCATION", "31.2304,121.4737");
    registerApplicationScreens();

    const QString folder = QDir(parser.value(out)).absolutePath();
    GalleryWalk walk(folder);
    const QList<GalleryShot> shots = walk.run();
    writeGalleryIndex(folder, shots);

    int missing = 0;
    for (const GalleryShot& shot : shots) {
        std::printf("%-28s %s\n", qPrintable(shot.name), shot.reached ? "ok" : qPrintable(QStringLiteral("NOT REACHED: ") + shot.problem));
        missing += shot.reached ? 0 : 1;
        for (const QString& label : shot.cutLabels)
            std::printf("    text cut short: %s\n", qPrintable(label));
    }
    std::printf("gallery: %s/index.html\n", qPrintable(folder));
    return missing == 0 ? 0 : 1;
}
