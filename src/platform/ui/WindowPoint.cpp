/*
 * Follows a point outward from a widget to the top-level window that shows it. Whenever that
 * window is embedded in a scene through a proxy, the point crosses into the first view of the
 * scene and continues from that view's viewport. At each step a hit test at the point must land on
 * the current widget or inside it, or the point counts as unreachable.
 */
#include "platform/ui/WindowPoint.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

namespace {

bool isWithin(const QWidget* hit, const QWidget* target)
{
    // Walks up from the hit widget; a null hit answers false.
    for (const QWidget* widget = hit; widget; widget = widget->parentWidget()) {
        if (widget == target)
            return true;
    }
    return false;
}

} // namespace

WindowPoint WindowPoint::of(QWidget* widget, QPoint inWidget)
{
    WindowPoint result;
    result.reachable = true;
    QWidget* inner = widget;
    QPoint at = inWidget;
    while (inner) {
        QWidget* window = inner->window();
        at = inner->mapTo(window, at);
        result.reachable = result.reachable && isWithin(window->childAt(at), inner);
        const QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
        if (!proxy) {
            result.window = window;
            result.point = at;
            return result;
        }
        const QList<QGraphicsView*> views = proxy->scene() ? proxy->scene()->views() : QList<QGraphicsView*>();
        // A scene that no view shows places the point nowhere: the window stays null and reachable
        // ends false.
        if (views.isEmpty())
            break;
        // Only the scene's first view is followed when several show it.
        at = views.first()->mapFromScene(proxy->mapToScene(QPointF(at)));
        inner = views.first()->viewport();
    }
    result.reachable = false;
    return result;
}
