/*
 * Drives taps and swipes through the window's QWindow at window coordinates, so the event takes
 * the same route as a real touch and reaches whatever lies on top. WindowPoint first maps the
 * point into the window and says whether the view itself is topmost there. A failure names both
 * widgets. The row and item helpers scroll without animation, then turn content coordinates into
 * view coordinates by subtracting contentOffset. bringIntoView then works outward through the
 * enclosing scroll views.
 */
#include "support/Taps.h"

#include "platform/ui/WindowPoint.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

std::string described(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    return std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString();
}

} // namespace

// A null view passes an empty point, and the overload below fails on the null check.
void tapThroughWindow(QWidget* view) { tapThroughWindow(view, view ? view->rect().center() : QPoint()); }

void tapThroughWindow(QWidget* view, QPoint inView)
{
    // A failed fatal assertion returns from this function only; the test goes on to its next
    // statement.
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isVisible()) << described(view) << " is not shown";
    // A screen still sliding in, or a cover still fading, takes the touch elsewhere for a moment.
    static_cast<void>(waitUntilTouchable(view, inView));
    const WindowPoint at = WindowPoint::of(view, inView);
    ASSERT_TRUE(at.window) << described(view) << " is shown in no window";
    ASSERT_TRUE(at.reachable) << described(at.window->childAt(at.point)) << " lies over " << described(view);
    QTest::mouseClick(at.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at.point);
}

void swipeThroughWindow(QWidget* view, Swipe direction)
{
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isVisible()) << described(view) << " is not shown";
    const QRect area = view->rect();
    // The inset keeps both ends off the edges. For a view 400 wide, a left swipe runs from x 359
    // (right() is 399) to x 40.
    constexpr int kInset = 40;
    const QPoint middle = area.center();
    QPoint from;
    QPoint to;
    switch (direction) {
    case Swipe::Left:
        from = { area.right() - kInset, middle.y() };
        to = { area.left() + kInset, middle.y() };
        break;
    case Swipe::Right:
        from = { area.left() + kInset, middle.y() };
        to = { area.right() - kInset, middle.y() };
        break;
    case Swipe::Up:
        from = { middle.x(), area.bottom() - kInset };
        to = { middle.x(), area.top() + kInset };
        break;
    case Swipe::Down:
        from = { middle.x(), area.top() + kInset };
        to = { middle.x(), area.bottom() - kInset };
        break;
    }
    static_cast<void>(waitUntilTouchable(view, from));
    const WindowPoint start = WindowPoint::of(view, from);
    ASSERT_TRUE(start.window) << described(view) << " is shown in no window";
    ASSERT_TRUE(start.reachable) << described(start.window->childAt(start.point)) << " lies over " << described(view);
    // Window coordinates are fixed at the start: the content moves under the finger, not the
    // finger with the content.
    QWindow* window = start.window->windowHandle();
    const QPoint delta = to - from;
    constexpr int kSteps = 8;
    constexpr int kStepMs = 8;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.point);
    // Eight moves at 8 ms apart, each a further eighth of the way; with i at 4 the finger is
    // half-way.
    for (int i = 1; i <= kSteps; ++i)
        QTest::mouseMove(window, start.point + delta * i / kSteps, kStepMs);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start.point + delta, kStepMs);
}

QPoint rowCentreInTable(TableView* table, const IndexPath& path)
{
    // The scroll is not animated, so the row rect and contentOffset are already final when they
    // are read.
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    return (table->rectForRowAtIndexPath(path).center() - table->contentOffset()).toPoint();
}

void tapRowThroughWindow(TableView* table, const IndexPath& path)
{
    ASSERT_TRUE(table);
    tapThroughWindow(table, rowCentreInTable(table, path));
}

void tapRowThroughWindow(TableView* table, const IndexPath& path, QPoint inRow)
{
    ASSERT_TRUE(table);
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    const QRectF row = table->rectForRowAtIndexPath(path);
    // inRow is measured from the row's top-left and must lie within the row's own size.
    ASSERT_TRUE(QRectF(QPointF(), row.size()).contains(QPointF(inRow))) << "the point lies outside the row";
    tapThroughWindow(table, (row.topLeft() - table->contentOffset() + QPointF(inRow)).toPoint());
}

void tapItemThroughWindow(CollectionView* collection, const IndexPath& path)
{
    ASSERT_TRUE(collection);
    collection->scrollToItemAtIndexPath(path, CollectionView::ScrollPosition::None, false);
    const QRectF frame = collection->layoutAttributesForItemAtIndexPath(path).frame;
    tapThroughWindow(collection, (frame.center() - collection->contentOffset()).toPoint());
}

// A null or hidden view is never touchable.
bool isTouchable(QWidget* view, QPoint inView) { return view && view->isVisible() && WindowPoint::of(view, inView).reachable; }

bool waitUntilTouchable(QWidget* view, QPoint inView, int timeoutMs)
{
    return waitUntil([view, inView] { return isTouchable(view, inView); }, timeoutMs);
}

void bringIntoView(QWidget* view, const QRect& rect)
{
    // Every enclosing ScrollView scrolls in turn, innermost first, each with rect mapped into its
    // own content view.
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(w);
        // A scroll view whose content view is view itself is skipped.
        if (!scroll || scroll->contentView() == view)
            continue;
        const QRect inContent(view->mapTo(scroll->contentView(), rect.topLeft()), rect.size());
        scroll->scrollRectToVisible(QRectF(inContent), false);
    }
}

void bringRowIntoView(TableView* table, const IndexPath& path)
{
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    // The row rect is in content coordinates; shifting it by -contentOffset puts it in the table's
    // coordinates, which bringIntoView expects.
    bringIntoView(table, table->rectForRowAtIndexPath(path).translated(-table->contentOffset()).toRect());
}

void bringItemIntoView(CollectionView* collection, const IndexPath& path)
{
    collection->scrollToItemAtIndexPath(path, CollectionView::ScrollPosition::None, false);
    bringIntoView(collection, collection->layoutAttributesForItemAtIndexPath(path).frame.translated(-collection->contentOffset()).toRect());
}
