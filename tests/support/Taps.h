#pragma once

#include "platform/ui/scroll/IndexPath.h"
#include "support/WaitUntil.h"

#include <QPoint>

class CollectionView;
class QWidget;
class TableView;

// Taps the way a finger does: through the top-level window, at the point where the view shows
// (across any graphics scene on the way, as for a header turned to landscape), so Qt's own hit
// testing decides what is touched. Each waits a moment for a screen still sliding in or a cover
// still fading, then fails the test when something else lies over the target.
void tapThroughWindow(QWidget* view);
void tapThroughWindow(QWidget* view, QPoint inView);

// A row of a table the same way, scrolled into view first.
void tapRowThroughWindow(TableView* table, const IndexPath& path);
// A point of the row (the row's coordinates): for rows whose centre shows a control of its own.
void tapRowThroughWindow(TableView* table, const IndexPath& path, QPoint inRow);

// An item of a collection the same way, scrolled into view first.
void tapItemThroughWindow(CollectionView* collection, const IndexPath& path);

// The way a finger moves across the screen in a swipe.
enum class Swipe { Left, Right, Up, Down };

// A quick swipe across the view through the window, from near one edge to near the other along
// its middle, let go while still moving, so a pager turns a page and a list flings. The caller
// waits for the motion to come to rest (on the manual clock by advancing it).
void swipeThroughWindow(QWidget* view, Swipe direction);

// Where a row's centre shows in its table once scrolled into view.
QPoint rowCentreInTable(TableView* table, const IndexPath& path);

// Whether a touch at that point of the view would reach it now.
bool isTouchable(QWidget* view, QPoint inView);

// Waits until a touch at that point reaches the view: nothing fading or sliding lies over it.
bool waitUntilTouchable(QWidget* view, QPoint inView, int timeoutMs = patienceMs());

// Scrolls every scroll view around the view so that the rectangle (the view's coordinates) shows.
void bringIntoView(QWidget* view, const QRect& rect);
// Scrolls the table to the row, then every scroll view around the table so that the row shows.
void bringRowIntoView(TableView* table, const IndexPath& path);
// Scrolls the collection to the item, then every scroll view around it so that the item shows.
void bringItemIntoView(CollectionView* collection, const IndexPath& path);
