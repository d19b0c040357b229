#pragma once

#include "platform/ui/images/ImageDrawing.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>

#include <vector>

class QPainter;

// The marks a view draws itself (see Decorated): hairlines, patches of colour and small pictures
// that never take a touch and never move apart from the view. A mark covers the same pixels that a
// subview with its frame would cover, without the widget such a subview costs (made, polished,
// laid out and painted on its own).
class ViewDecorations
{
public:
    // A rectangle of colour; `frame` in the view's bounds, as a subview's frame would be.
    void addFill(const QRectF& frame, const QColor& color);
    // A picture placed in `frame` by its content mode, as an image view of that frame shows it.
    void addPicture(const QRectF& frame, const QPixmap& picture, ContentMode mode);

    bool isEmpty() const { return m_marks.empty(); }
    // Draws every mark in the order added, the painter in the view's pixels.
    void draw(QPainter& painter);

private:
    struct Mark
    {
        QRectF frame;
        QColor color;
        QPixmap picture;
        ContentMode mode = ContentMode::ScaleToFill;
        // A picture drawn at another size is scaled once and kept, as an image view keeps it.
        ImageDrawing::ScaledCache scaled;
    };

    void drawPicture(QPainter& painter, Mark& mark);

    std::vector<Mark> m_marks;
};
