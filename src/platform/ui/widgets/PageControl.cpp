/*
 * Draws one dot per page and turns taps into page changes. setNumberOfPages and setCurrentPage
 * keep the current page in the range 0 to pages minus 1, or 0 when there are no pages. dotCenter
 * places the row of dots centred in the bounds, and both painting and tap handling go through it.
 * A tap moves one page, runs the registered actions in order, then emits valueChanged.
 */
#include "platform/ui/widgets/PageControl.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

PageControl::PageControl(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
}

PageControl::PageControl(const QRectF& frame, QWidget* parent)
    : PageControl(parent)
{
    setFrame(frame);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Reducing the count pulls the current page back into range: at page 4 of 5, a change to 3
    // pages leaves page 2.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    update();
}

void PageControl::setCurrentPage(int page)
{
    const int bounded = qBound(0, page, qMax(0, m_pages - 1));
    if (bounded == m_current)
        return;
    m_current = bounded;
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color)
{
    m_dotColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color)
{
    m_currentDotColor = color;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages)
{
    if (pages <= 0)
        return QSizeF(0, 0);
    // Three pages take 3 × 7 + 2 × 9 = 39 points by 7.
    return QSizeF(pages * kDotDiameter + (pages - 1) * kDotSpacing, kDotDiameter);
}

QSizeF PageControl::sizeThatFits(const QSizeF& size) const
{
    Q_UNUSED(size)
    // The phone's control is taller than its dots, to be easy to tap.
    return QSizeF(sizeForNumberOfPages(m_pages).width(), 37);
}

QPointF PageControl::dotCenter(int page) const
{
    const QRectF box = bounds();
    const qreal width = sizeForNumberOfPages(m_pages).width();
    // The row stays centred even when it is wider than the bounds; left is then negative.
    const qreal left = box.x() + (box.width() - width) / 2;
    return QPointF(left + page * (kDotDiameter + kDotSpacing) + kDotDiameter / 2, box.center().y());
}

void PageControl::onValueChanged(std::function<void(PageControl*)> action)
{
    // Empty functions are not stored.
    if (action)
        m_actions.append(std::move(action));
}

void PageControl::drawContent(QPainter& painter)
{
    if (m_pages == 0 || (m_hidesForSinglePage && m_pages == 1))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = kDotDiameter / 2;
    // Only the dots its parent shows are drawn: a control of thousands of pages is wider than the
    // screen, and each dot drawn costs a paint of its own.
    QRectF shown = bounds();
    if (const QWidget* parent = parentWidget())
        shown &= QRectF(mapFromParent(QPoint(0, 0)), QSizeF(parent->size()));
    const qreal pitch = kDotDiameter + kDotSpacing;
    const qreal left = dotCenter(0).x() - radius;
    // Dots repeat every 16 points. If the first dot's left edge is 1000 points left of the shown
    // area, drawing starts at page 62. Rounding outward keeps partly shown dots.
    const int firstShown = std::max(0, int(std::floor((shown.left() - left) / pitch)));
    const int lastShown = std::min(m_pages - 1, int(std::ceil((shown.right() - left) / pitch)));
    for (int page = firstShown; page <= lastShown; ++page) {
        painter.setBrush(page == m_current ? m_currentDotColor : m_dotColor);
        painter.drawEllipse(dotCenter(page), radius, radius);
    }
}

// Accepting the press makes this control receive the matching release.
void PageControl::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PageControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release outside the control cancels the tap.
    if (m_pages <= 1 || !rect().contains(event->position().toPoint()))
        return;
    const qreal x = event->position().x();
    // Each tap moves a single page, whatever its distance from the current dot, and never goes
    // past either end.
    const int next = x < dotCenter(m_current).x() ? m_current - 1 : m_current + 1;
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    update();
    QPointer<PageControl> self(this);
    // The actions are copied so one that registers another does not change this loop. The guard
    // stops here if an action destroyed the control.
    const QList<std::function<void(PageControl*)>> actions = m_actions;
    for (const auto& action : actions) {
        action(this);
        if (!self)
            return;
    }
    Q_EMIT valueChanged(m_current);
}
