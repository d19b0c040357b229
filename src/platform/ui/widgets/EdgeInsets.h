#pragma once

#include <QMarginsF>
#include <QRectF>

// Insets in points, in the phone's order: top, left, bottom, right. Used for the image and title
// insets of buttons and for the caps of stretchable images.
struct EdgeInsets
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(qreal top, qreal left, qreal bottom, qreal right)
        : top(top)
        , left(left)
        , bottom(bottom)
        , right(right)
    {
    }

    constexpr bool isNull() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    QMarginsF toMargins() const { return QMarginsF(left, top, right, bottom); }
    // The rectangle with the insets taken off its edges (negative insets grow it).
    QRectF inset(const QRectF& rect) const
    {
        return QRectF(rect.x() + left, rect.y() + top, rect.width() - left - right, rect.height() - top - bottom);
    }

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};
