#pragma once

#include <functional>

class View;

// A view changing face as a whole, as the phone's view transitions do: `changes` runs at once
// (show one set of subviews, hide another), and the view is seen turning from its old face to the
// new one. While the transition runs a cover over the view takes every touch, so nothing under it
// reacts; the completion runs on a later turn with `finished` true once the cover has gone, or
// false when the view went first.
class ViewTransition
{
public:
    using Completion = std::function<void(bool finished)>;

    // The view turns about its vertical axis, its right edge coming forward, over `duration`
    // seconds on the clock.
    static void flipFromRight(View* view, double duration, const std::function<void()>& changes, Completion completion = {});
    // A transition is under way on the view.
    static bool isTransitioning(const View* view);
};
