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
    static qreal qtPointSize(qreal points);

    // The face every system font uses: the preferred face where installed, else the
    // application's default face.
    static QString family();
    static constexpr const char* kPreferredFamily = "WenQuanYi Micro Hei";
    // Makes the system face the application's font as well, so Qt widgets that are never given a
    // font (plain QLabel, QPushButton, QLineEdit) draw in the same face. Called once at start-up.
    static void installAsApplicationFont();
};
