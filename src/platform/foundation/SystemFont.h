#pragma once

#include <QFont>

// The phone's system font at a size in points. One point is one device-independent pixel, so the
// size is converted from the screen's logical resolution into Qt's typographic points.
class SystemFont
{
public:
    static QFont ofSize(qreal points);
    static QFont boldOfSize(qreal points);
    // The QFont/QTextCharFormat point size that draws glyphs `points` device-independent pixels high.
    static qreal qtPointSize(qreal points);
};
