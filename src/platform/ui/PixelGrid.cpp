#include "platform/ui/PixelGrid.h"

#include <QtMath>

#include <cmath>
#include <utility>

namespace {

// One axis of a frame in whole pixels. A frame thinner than a pixel that rounds to nothing keeps
// the pixel its middle lies in: a hairline at the bottom edge of a row (y = h - 0.5) stays inside
// the row instead of rounding to y = h, just outside it, where the row clips it away.
std::pair<int, int> pixelSpan(qreal origin, qreal length)
{
    int start = qRound(origin);
    int extent = qRound(origin + length) - start;
    if (extent <= 0 && length > 0) {
        start = int(std::floor(origin + length / 2));
        extent = 1;
    }
    return { start, qMax(extent, 0) };
}

} // namespace

QRect PixelGrid::rectFor(const QRectF& frame)
{
    const auto [left, width] = pixelSpan(frame.x(), frame.width());
    const auto [top, height] = pixelSpan(frame.y(), frame.height());
    return QRect(left, top, width, height);
}
