#pragma once

#include <QPointF>

class ScrollView;

// What a scroll view tells its delegate while it moves. Every call has a default that does nothing,
// so a delegate answers only what it cares about.
//
// Order of one drag: scrollViewWillBeginDragging, scrollViewDidScroll (each move),
// scrollViewWillEndDragging, scrollViewDidEndDragging, then, when the content still moves,
// scrollViewWillBeginDecelerating, scrollViewDidScroll (each frame) and scrollViewDidEndDecelerating.
// An animated setContentOffset ends with scrollViewDidEndScrollingAnimation.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) {}
    // The finger is lifted. `velocity` is in points per millisecond along each axis, positive when
    // the offset grows. `targetContentOffset` is where the content will come to rest; the delegate
    // may move it (snapping), and the content then decelerates to exactly that point.
    virtual void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) {}
};
