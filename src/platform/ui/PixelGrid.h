#pragma once

#include <QRect>
#include <QRectF>

// Where a frame in points lands on whole pixels: edges are rounded rather than the size, so that
// neighbouring views never leave a gap, and a frame thinner than a pixel keeps one pixel so that
// hairlines show.
class PixelGrid
{
public:
    static QRect rectFor(const QRectF& frame);
};
