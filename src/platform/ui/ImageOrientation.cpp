#include "platform/ui/ImageOrientation.h"

#include <QTransform>

namespace {
using Orientation = ImageOrientation::Orientation;

// The drawing transform of the phone's upright redraw, in a bitmap context whose y axis points up,
// for a photo seen at w × h points.
QTransform contextTransform(Orientation orientation, qreal w, qreal h)
{
    QTransform transform;
    switch (orientation) {
    case Orientation::Down:
    case Orientation::DownMirrored:
        transform.translate(w, h);
        transform.rotate(180);
        break;
    case Orientation::Left:
    case Orientation::LeftMirrored:
        transform.translate(w, 0);
        transform.rotate(90);
        break;
    case Orientation::Right:
    case Orientation::RightMirrored:
        transform.translate(0, h);
        transform.rotate(-90);
        break;
    case Orientation::Up:
    case Orientation::UpMirrored:
        break;
    }
    switch (orientation) {
    case Orientation::UpMirrored:
    case Orientation::DownMirrored:
        transform.translate(w, 0);
        transform.scale(-1, 1);
        break;
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
        transform.translate(h, 0);
        transform.scale(-1, 1);
        break;
    default:
        break;
    }
    return transform;
}

// Flips y within a band of the given height: moves between a y-up space and Qt's y-down space.
QTransform flipY(qreal height) { return QTransform(1, 0, 0, -1, 0, height); }
} // namespace

bool ImageOrientation::isQuarterTurned(Orientation orientation)
{
    return orientation == Orientation::Left || orientation == Orientation::Right || orientation == Orientation::LeftMirrored
           || orientation == Orientation::RightMirrored;
}

OrientedImage ImageOrientation::fixOrientation(const OrientedImage& photo)
{
    if (photo.orientation == Orientation::Up || photo.image.isNull())
        return photo;

    // The redraw works in stored pixels; a photo of a pixel ratio other than 1 is then brought to
    // its size in points, since the result has scale 1.
    const bool quarterTurned = isQuarterTurned(photo.orientation);
    const QSizeF stored(photo.image.size());
    const QSizeF seenPixels = quarterTurned ? stored.transposed() : stored;
    const qreal w = seenPixels.width();
    const qreal h = seenPixels.height();
    // The stored picture fills (0, 0, h, w) when quarter-turned, else (0, 0, w, h), drawn upright
    // in the y-up context; in both cases that rectangle has the stored size. In QTransform's
    // row-vector convention a point goes through the left factor first:
    // stored pixel → y-up drawing rect → context transform → Qt's y-down bitmap.
    const QTransform whole = flipY(stored.height()) * contextTransform(photo.orientation, w, h) * flipY(h);

    // QImage::transformed keeps the pixel format and colour space and moves the result to the
    // origin; the transform maps the stored picture exactly onto the w × h bitmap, pixel for pixel.
    QImage upright = photo.image.transformed(whole, Qt::FastTransformation);
    upright.setDevicePixelRatio(1.0);
    const QSize target = photo.size().toSize();
    if (upright.size() != target && !target.isEmpty())
        upright = upright.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return OrientedImage{ upright, Orientation::Up };
}

QSizeF OrientedImage::size() const
{
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    const QSizeF stored = QSizeF(image.size()) / ratio;
    return ImageOrientation::isQuarterTurned(orientation) ? stored.transposed() : stored;
}
