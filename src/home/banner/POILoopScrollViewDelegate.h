#pragma once

#include <QtGlobal>

class POILoopScrollView;

// What the looping banner tells its owner. Both have defaults that do nothing. (The two reports
// share their first keyword, so each carries its second in its name.)
class POILoopScrollViewDelegate
{
public:
    virtual ~POILoopScrollViewDelegate() = default;

    // A page was tapped at rest; `index` counts the real pages from 0.
    virtual void loopScrollViewDidSelectWithIndex(POILoopScrollView* view, qint64 index) {}
    // The page nearest to the visible position changed, reported as soon as the position passes
    // the middle between two pages.
    virtual void loopScrollViewDidCurrentPageChangedWithPage(POILoopScrollView* view, qint64 page) {}
};
