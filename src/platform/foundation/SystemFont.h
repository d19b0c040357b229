#pragma once

#include <QFont>
#include <QString>

// The phone's system font at a size in points. One point is one device-independent pixel, so the
// size is converted from the screen's logical resolution into Qt's typographic points.
//
// The face is one for Latin and CJK alike, WenQuanYi Micro Hei, whose Latin letters are about as
// wide as the phone's: the machine's default Latin face (DejaVu Sans on Debian) is a seventh
// wider, so labels sized as the phone sizes them would cut their text. The face is chosen once,
// on first use; where it is not installed the application's default face stands in and a line in
// the log says so.
class SystemFont
{
public:
    static QFont ofSize(qreal points);
    static QFont boldOfSize(qreal points);
    // The QFont/QTextCharFormat point size that draws glyphs `points` device-independent pixels high.
    // Any thread may ask (records are made, and their texts measured, where their reply is read):
    // the size comes from the screen's resolution as the GUI thread handed it over, never from the
    // screen, a GUI object, read off the GUI thread.
    static qreal qtPointSize(qreal points);
    // The GUI thread hands the screen's logical resolution over: at start-up (installAsApplicationFont)
    // and whenever the screen's changes. Until then the GUI thread reads the screen itself on first
    // use, and another thread takes the usual 96 dots per inch.
    static void handOverDotsPerInch(qreal dotsPerInch);
    static qreal screenDotsPerInch();

    // The face every system font uses: the preferred face where installed, else the
    // application's default face.
    static QString family();
    static constexpr const char* kPreferredFamily = "WenQuanYi Micro Hei";
    // Makes the system face the application's font as well, so Qt widgets that are never given a
    // font (plain QLabel, QPushButton, QLineEdit) draw in the same face, and hands the screen's
    // resolution over, again as it changes. Called once at start-up, on the GUI thread.
    static void installAsApplicationFont();
};
