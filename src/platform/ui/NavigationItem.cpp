/*
 * Holds what a screen shows in the navigation bar: a title, an optional title view, left and right
 * button widgets, and a flag that hides the back button. Each setter emits changed. The title,
 * title-view and flag setters emit only on a real change, while the button setters always emit.
 * Widgets are held through QPointers, so deleted ones drop out of the getters. keep() records
 * every widget ever given in m_kept, so the destructor can delete those still without a parent or
 * still in a NavigationBar.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/NavigationBar.h"

namespace {

// Turns guarded widgets into raw pointers, skipping any that were deleted.
QList<QWidget*> alive(const QList<QPointer<QWidget>>& widgets)
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget)
            result.append(widget.data());
    }
    return result;
}

// Null entries are dropped, so a list holding only nulls clears that side.
QList<QPointer<QWidget>> guarded(const QList<QWidget*>& widgets)
{
    QList<QPointer<QWidget>> result;
    for (QWidget* widget : widgets) {
        if (widget)
            result.append(widget);
    }
    return result;
}

} // namespace

NavigationItem::NavigationItem(QObject* parent)
    : QObject(parent)
{
}

NavigationItem::~NavigationItem()
{
    // A widget a screen moved into a view of its own belongs to that view now; the rest is ours.
    for (const QPointer<QWidget>& widget : std::as_const(m_kept)) {
        // A widget with no parent, or one still in a navigation bar, is deleted with the item. A
        // widget reparented elsewhere is left to its new parent.
        if (widget && (!widget->parentWidget() || qobject_cast<NavigationBar*>(widget->parentWidget())))
            delete widget.data();
    }
}

QString NavigationItem::title() const { return m_title; }

void NavigationItem::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

QWidget* NavigationItem::titleView() const { return m_titleView.data(); }

void NavigationItem::setTitleView(QWidget* view)
{
    // Setting the same view again emits nothing.
    if (m_titleView == view)
        return;
    keep(view);
    m_titleView = view;
    Q_EMIT changed();
}

QList<QWidget*> NavigationItem::leftBarButtonItems() const { return alive(m_left); }

// A null item clears the left side.
void NavigationItem::setLeftBarButtonItem(QWidget* item) { setLeftBarButtonItems(item ? QList<QWidget*>{ item } : QList<QWidget*>{}); }

void NavigationItem::setLeftBarButtonItems(const QList<QWidget*>& items)
{
    for (QWidget* item : items)
        keep(item);
    // There is no equality check, so setting the same list still emits changed.
    m_left = guarded(items);
    Q_EMIT changed();
}

QList<QWidget*> NavigationItem::rightBarButtonItems() const { return alive(m_right); }

void NavigationItem::setRightBarButtonItem(QWidget* item) { setRightBarButtonItems(item ? QList<QWidget*>{ item } : QList<QWidget*>{}); }

void NavigationItem::setRightBarButtonItems(const QList<QWidget*>& items)
{
    for (QWidget* item : items)
        keep(item);
    m_right = guarded(items);
    Q_EMIT changed();
}

bool NavigationItem::hidesBackButton() const { return m_hidesBackButton; }

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

void NavigationItem::keep(QWidget* widget)
{
    // Deleted widgets are pruned on every call, so the list only grows by live, distinct widgets.
    m_kept.removeIf([](const QPointer<QWidget>& kept) { return kept.isNull(); });
    if (widget && !m_kept.contains(widget))
        m_kept.append(widget);
}
