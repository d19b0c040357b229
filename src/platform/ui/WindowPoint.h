#pragma once

#include <QPoint>

class QWidget;

// Where a point of a widget lies in the top-level window that shows it, and the widget that a
// touch there would meet at each step on the way. A widget may sit in a window embedded in a
// graphics scene (a header turned to landscape): the point then crosses the scene to the view
// showing it, and on to that view's window.
struct WindowPoint
{
    QWidget* window = nullptr; // the top-level window, or none when a scene is shown nowhere
    QPoint point;              // in that window's coordinates
    bool reachable = false;    // a touch there meets the widget (nothing lies over it on the way)

    static WindowPoint of(QWidget* widget, QPoint inWidget);
};
