#pragma once

#include "platform/ui/widgets/EdgeInsets.h"

#include <QPixmap>
#include <QRectF>

class QPainter;

// How a picture fills the rectangle it is drawn in.
enum class ContentMode {
    ScaleToFill, // stretched to the rectangle
    AspectFit,   // scaled to fit inside, centred, keeping its proportions
    AspectFill,  // scaled to cover, centred, keeping its proportions (the overflow is cut off)
    Center,      // its own size, centred
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Drawing pictures into views: content-mode geometry, stretchable pictures with fixed caps
// (nine-patch), rounded corners, and a scaled copy kept between paints so that scrolling lists do
// not rescale their pictures on every frame.
class ImageDrawing
{
public:
    // The rectangle a picture of `imageSize` (points) takes within `bounds` in a content mode.
    static QRectF contentRect(ContentMode mode, const QSizeF& imageSize, const QRectF& bounds);

    // Draws `pixmap` stretched over `target`: the caps (in points) keep their size, the middle
    // stretches. When the target is smaller than the caps, they shrink in proportion.
    static void drawStretched(QPainter& painter, const QRectF& target, const QPixmap& pixmap, const EdgeInsets& caps);

    // The size of a picture in points.
    static QSizeF pointSize(const QPixmap& pixmap);

    // The image as a pixmap. A small one (a placeholder, an icon, a picture from the downloader's
    // memory) is converted once for every view that shows it, so that the views share one pixmap
    // and, through ScaledCache, its scaled copies.
    static QPixmap sharedPixmap(const QImage& image);

    // A picture scaled to a pixel size, made once and kept until the source or the size changes;
    // the scaled copies of small pictures are shared between caches.
    class ScaledCache
    {
    public:
        const QPixmap& scaled(const QPixmap& source, const QSize& pixelSize, qreal density);
        void clear();

    private:
        QPixmap m_scaled;
        qint64 m_sourceKey = 0;
        QSize m_size;
    };

    // Draws `pixmap` into `target` (widget pixels at the painter's current transform), cut to
    // `clip` with rounded corners of `radius` when the radius is above 0.
    static void drawPixmap(
        QPainter& painter, const QRectF& target, const QPixmap& pixmap, ScaledCache* cache, const QRectF& clip = QRectF(), qreal radius = 0);
};
