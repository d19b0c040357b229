/*
 * Collects fills and pictures in one list and paints them in the order added. Each frame is
 * snapped to pixels through PixelGrid, so a mark covers what a subview of that frame would cover.
 * Each picture mark keeps its own scaled copy from one paint to the next.
 */
#include "platform/ui/ViewDecorations.h"

#include "platform/ui/PixelGrid.h"

#include <QPainter>

void ViewDecorations::addFill(const QRectF& frame, const QColor& color)
{
    Mark& mark = m_marks.emplace_back();
    mark.frame = frame;
    mark.color = color;
}

void ViewDecorations::addPicture(const QRectF& frame, const QPixmap& picture, ContentMode mode)
{
    Mark& mark = m_marks.emplace_back();
    mark.frame = frame;
    mark.picture = picture;
    mark.mode = mode;
}

void ViewDecorations::draw(QPainter& painter)
{
    for (Mark& mark : m_marks) {
        // A null picture marks a fill; the colour of a picture mark is never used.
        if (mark.picture.isNull())
            painter.fillRect(PixelGrid::rectFor(mark.frame), mark.color);
        else
            drawPicture(painter, mark);
    }
}

void ViewDecorations::drawPicture(QPainter& painter, Mark& mark)
{
    // Where an image view of this frame would sit, and what it would draw inside itself.
    const QRect pixels = PixelGrid::rectFor(mark.frame);
    // When the snapped frame holds no pixels, the picture is not drawn at all.
    if (pixels.isEmpty())
        return;
    const QRectF box(QPointF(0, 0), mark.frame.size());
    const QRectF inside = ImageDrawing::contentRect(mark.mode, ImageDrawing::pointSize(mark.picture), box);
    const QRectF target = inside.translated(pixels.topLeft());
    // Cut to that view's pixels only when the picture would overflow them.
    if (QRectF(pixels).contains(target)) {
        ImageDrawing::drawPixmap(painter, target, mark.picture, &mark.scaled);
        return;
    }
    // save() and restore() keep the clip from reaching later marks and the rest of the view's
    // painting.
    painter.save();
    painter.setClipRect(pixels, Qt::IntersectClip);
    ImageDrawing::drawPixmap(painter, target, mark.picture, &mark.scaled);
    painter.restore();
}
