#include "platform/ui/images/ImageRotation.h"

#include <QPainter>

#include <cmath>

QImage ImageRotation::imageRotatedByDegrees(const QImage& image, double degrees)
{
    if (image.isNull())
        return {};
    const double w = image.width();
    const double h = image.height();
    QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent); // painted in pixels; the density is set back afterwards

    QPainter painter(&canvas);
    // Quarter turns map pixels exactly onto pixels and stay unsmoothed, so that no colour is
    // blended; other angles are smoothed.
    if (std::fmod(degrees, 90.0) != 0)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(w / 2, h / 2);
    painter.rotate(degrees);
    // Work in pixels whatever the picture's density: the result has the same pixel size.
    QImage source = image;
    source.setDevicePixelRatio(1);
    painter.drawImage(QRectF(-w / 2, -h / 2, w, h), source);
    painter.end();
    canvas.setDevicePixelRatio(image.devicePixelRatio());
    return canvas;
}
