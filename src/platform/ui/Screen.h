#pragma once

#include <QRectF>
#include <QSizeF>

// The logical phone screen, in points. One point is one device-independent pixel on the desktop.
// Layout code reads the screen size the way a phone app reads its main screen's bounds; tests
// switch it to the other phone sizes before building a screen.
class Screen
{
public:
    static double width();
    static double height();
    static QSizeF size();
    static QRectF bounds();
    static void setSize(double width, double height);

    // Pixels per point of the phone being imitated; only picture names depend on it.
    static double scale();
    static void setScale(double scale);

    static constexpr double defaultWidth = 375;
    static constexpr double defaultHeight = 667;
};
