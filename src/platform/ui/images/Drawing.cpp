/*
 * Paints a valid SVG renderer into a rectangle, either stretched or covering it. An invalid
 * renderer leaves the drawing null with an empty size.
 */
#include "platform/ui/images/Drawing.h"

#include <QPainter>
#include <QSvgRenderer>

Drawing::Drawing(std::shared_ptr<QSvgRenderer> renderer, const QSizeF& size, bool covers)
    : m_renderer(renderer && renderer->isValid() ? std::move(renderer) : nullptr)
    , m_size(m_renderer ? size : QSizeF())
    , m_covers(covers)
{
}

void Drawing::paint(QPainter& painter, const QRectF& target) const
{
    if (!m_renderer || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF drawn = target;
    const QSizeF own = m_renderer->viewBoxF().size();
    if (m_covers && !own.isEmpty()) {
        // The larger factor fills both sides. A 100×50 view box in a 200×200 target scales by 4 to
        // 400×200, centred and clipped to the target.
        const qreal factor = qMax(target.width() / own.width(), target.height() / own.height());
        drawn.setSize(own * factor);
        drawn.moveCenter(target.center());
        if (!target.contains(drawn))
            painter.setClipRect(target, Qt::IntersectClip);
    }
    m_renderer->render(&painter, drawn);
    painter.restore();
}
