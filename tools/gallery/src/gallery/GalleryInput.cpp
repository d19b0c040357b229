/*
 * Drives the interface with synthetic mouse clicks sent to a top-level window handle, at the
 * window coordinates that WindowPoint works out, and runs the event loop for set spans of time.
 * tapAt is the only place that clicks; tap and tapRow only choose the point to aim at.
 */
#include "gallery/GalleryInput.h"

#include "platform/ui/WindowPoint.h"
#include "platform/ui/scroll/TableView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace {

bool tapAt(QWidget* target, QPoint inTarget)
{
    const WindowPoint at = WindowPoint::of(target, inTarget);
    // Instead of clicking, it logs the chain of widgets under the point, innermost first, to show
    // what covers the target.
    if (!at.reachable) {
        const QWidget* hit = at.window ? at.window->childAt(at.point) : nullptr;
        for (const QWidget* w = hit; w; w = w->parentWidget())
            qWarning().noquote() << "   in" << w->metaObject()->className() << w->objectName() << w->geometry();
        qWarning().noquote() << "gallery: the touch meant for" << target->metaObject()->className() << target->objectName() << "lands on"
                             << (hit ? QString::fromLatin1(hit->metaObject()->className()) + QLatin1Char(' ') + hit->objectName()
                                     : QStringLiteral("nothing"));
        return false;
    }
    QTest::mouseClick(at.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at.point);
    return true;
}

} // namespace

namespace GalleryInput {

// A null or hidden view is refused before any point is worked out.
bool tap(QWidget* view) { return view && view->isVisible() && tapAt(view, view->rect().center()); }

bool tapRow(TableView* table, int row)
{
    // Only section 0 is considered. A negative row, or one at or past that section's row count, is
    // refused.
    if (!table || row < 0 || row >= table->numberOfRowsInSection(0))
        return false;
    const IndexPath path(0, row);
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    // The row rect is in content coordinates, and subtracting the scroll offset gives view
    // coordinates. For example, a row centred at y 500 in a table scrolled by 300 is tapped at y
    // 200.
    const QPointF centre = table->rectForRowAtIndexPath(path).center() - table->contentOffset();
    return tapAt(table, centre.toPoint());
}

void idle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        // Each round handles events for at most 10 ms and then sleeps 2 ms, so the wait can run up
        // to about one round past ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

} // namespace GalleryInput
