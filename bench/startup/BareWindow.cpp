// The yardstick of the application's start-up: the least a Qt Widgets program does to show a
// phone-sized window. It carries the same probe as the application (MIRELO_STARTUP_PROBE), so
// that bench/startup/measure times both alike.
//
//     mirelo_bare_window            an empty window
//     mirelo_bare_window --cjk      the window with one line of Chinese in the application's face,
//                                   to tell the cost of the face (the font database, the face's
//                                   tables, its glyphs) from the rest of the application's start
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "app/StartupProbe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartupProbe::installIfRequested(app);

    QWidget window;
    window.resize(375, 667);
    if (argc > 1 && std::strcmp(argv[1], "--cjk") == 0) {
        auto* line = new QLabel(QStringLiteral("明星行程，一路相随"), &window);
        // The application's face, by name: the bare window links nothing of the application.
        QFont face = line->font();
        face.setFamilies({ QStringLiteral("WenQuanYi Micro Hei") });
        face.setPixelSize(17);
        line->setFont(face);
        line->move(16, 80);
    }
    window.show();
    return app.exec();
}
