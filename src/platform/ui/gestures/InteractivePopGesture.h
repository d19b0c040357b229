#pragma once

#include <QtGlobal>

class NavigationController;
class View;

// The edge swipe of a navigation stack: a drag from the left edge of the stack's view pops the
// top screen when it is let go past half the width or flicked to the right, and when the stack
// agrees (NavigationController::gestureRecognizerShouldBegin: switched on, more than one screen).
// The pop then runs as the standard animated pop; the screen does not follow the finger.
class InteractivePopGesture
{
public:
    static void install(NavigationController* navigationController, View* view);

    // A release faster than this to the right pops whatever the distance, in points per second.
    static constexpr qreal kFlickVelocity = 500;
};
