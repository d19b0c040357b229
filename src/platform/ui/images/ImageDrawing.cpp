#include "platform/ui/images/ImageDrawing.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

QSizeF ImageDrawing::pointSize(const QPixmap& pixmap) { return pixmap.deviceIndependentSize(); }

QRectF ImageDrawing::contentRect(ContentMode mode, const QSizeF& imageSize, const QRectF& bounds)
{
    const qreal iw = imageSize.width();
    const qreal ih = imageSize.height();
    if (iw <= 0 || ih <= 0)
        return QRectF();
    const qreal bw = bounds.width();
    const qreal bh = bounds.height();
    const auto placed = [&](qreal w, qreal h, qreal fx, qreal fy) { return QRectF(bounds.x() + (bw - w) * fx, bounds.y() + (bh - h) * fy, w, h); };
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit: {
        const qreal scale = qMin(bw / iw, bh / ih);
        return placed(iw * scale, ih * scale, 0.5, 0.5);
    }
    case ContentMode::AspectFill: {
        const qreal scale = qMax(bw / iw, bh / ih);
        return placed(iw * scale, ih * scale, 0.5, 0.5);
    }
    case ContentMode::Center:
        return placed(iw, ih, 0.5, 0.5);
    case ContentMode::Top:
        return placed(iw, ih, 0.5, 0);
    case ContentMode::Bottom:
        return placed(iw, ih, 0.5, 1);
    case ContentMode::Left:
        return placed(iw, ih, 0, 0.5);
    case ContentMode::Right:
        return placed(iw, ih, 1, 0.5);
    case ContentMode::TopLeft:
        return placed(iw, ih, 0, 0);
    case ContentMode::TopRight:
        return placed(iw, ih, 1, 0);
    case ContentMode::BottomLeft:
        return placed(iw, ih, 0, 1);
    case ContentMode::BottomRight:
        return placed(iw, ih, 1, 1);
    }
    return bounds;
}

void ImageDrawing::drawStretched(QPainter& painter, const QRectF& target, const QPixmap& pixmap, const EdgeInsets& caps)
{
    if (pixmap.isNull() || target.isEmpty())
        return;
    if (caps.isNull()) {
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        return;
    }
    // Caps wider or taller than the target shrink together.
    qreal horizontal = 1;
    qreal vertical = 1;
    if (caps.left + caps.right > target.width() && caps.left + caps.right > 0)
        horizontal = target.width() / (caps.left + caps.right);
    if (caps.top + caps.bottom > target.height() && caps.top + caps.bottom > 0)
        vertical = target.height() / (caps.top + caps.bottom);
    const qreal density = pixmap.devicePixelRatio();
    const QMargins source(qRound(caps.left * density), qRound(caps.top * density), qRound(caps.right * density), qRound(caps.bottom * density));
    const QMargins drawn(
        qRound(caps.left * horizontal), qRound(caps.top * vertical), qRound(caps.right * horizontal), qRound(caps.bottom * vertical));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(&painter, target.toRect(), drawn, pixmap, pixmap.rect(), source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

namespace {

// Pictures up to this many kilobytes are shared; the shared ones together stay under kSharedKB.
constexpr qsizetype kShareableKB = 64;
constexpr qsizetype kSharedKB = 1024;

qsizetype kilobytes(const QSize& pixels) { return qsizetype(pixels.width()) * pixels.height() * 4 / 1024 + 1; }

struct ScaledKey
{
    qint64 source;
    QSize size;
    qreal density;
    bool operator==(const ScaledKey&) const = default;
};

size_t qHash(const ScaledKey& key, size_t seed = 0) { return qHashMulti(seed, key.source, key.size.width(), key.size.height(), key.density); }

// Keys are the pictures' cache keys, which Qt never gives twice: an entry is never mistaken for
// another picture, however long it stays.
QCache<ScaledKey, QPixmap>& sharedScaled()
{
    static QCache<ScaledKey, QPixmap> cache(kSharedKB);
    return cache;
}

// A picture with its corners cut round, as the rounded fill with the picture as its brush draws it.
struct RoundedKey
{
    qint64 source;
    qreal radius;
    bool operator==(const RoundedKey&) const = default;
};

size_t qHash(const RoundedKey& key, size_t seed = 0) { return qHashMulti(seed, key.source, key.radius); }

QCache<RoundedKey, QPixmap>& sharedRounded()
{
    static QCache<RoundedKey, QPixmap> cache(kSharedKB);
    return cache;
}

QPixmap roundedCopy(const QPixmap& picture, qreal radius)
{
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(picture.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), radius, radius);
    painter.end();
    return QPixmap::fromImage(image);
}

// The rounded copy of a small picture, made once and shared: a round avatar in a list is then
// copied onto the screen, rather than filled through the antialiasing rasteriser on every paint
// (whose many spans Qt also hands to its worker threads and waits for).
QPixmap sharedRoundedCopy(const QPixmap& picture, qreal radius)
{
    const RoundedKey key{ picture.cacheKey(), radius };
    if (const QPixmap* kept = sharedRounded().object(key))
        return *kept;
    const QPixmap rounded = roundedCopy(picture, radius);
    const qsizetype cost = kilobytes(picture.size());
    if (cost <= kShareableKB)
        sharedRounded().insert(key, new QPixmap(rounded), cost);
    return rounded;
}

// Whether `point` (the painter's coordinates) lies on a whole device pixel.
bool onWholePixel(const QPainter& painter, const QPointF& point, qreal density)
{
    const QPointF at = painter.worldTransform().map(point) * density;
    return qFuzzyCompare(at.x() + 1, qRound(at.x()) + 1.0) && qFuzzyCompare(at.y() + 1, qRound(at.y()) + 1.0);
}

} // namespace

QPixmap ImageDrawing::sharedPixmap(const QImage& image)
{
    // Keyed by the image's cache key, which Qt never gives twice.
    static QCache<qint64, QPixmap> converted(kSharedKB);
    const qsizetype cost = kilobytes(image.size());
    if (image.isNull() || cost > kShareableKB)
        return QPixmap::fromImage(image);
    if (const QPixmap* kept = converted.object(image.cacheKey()))
        return *kept;
    const QPixmap pixmap = QPixmap::fromImage(image);
    converted.insert(image.cacheKey(), new QPixmap(pixmap), cost);
    return pixmap;
}

const QPixmap& ImageDrawing::ScaledCache::scaled(const QPixmap& source, const QSize& pixelSize, qreal density)
{
    if (source.cacheKey() != m_sourceKey || pixelSize != m_size || m_scaled.isNull()) {
        m_sourceKey = source.cacheKey();
        m_size = pixelSize;
        const ScaledKey key{ source.cacheKey(), pixelSize, density };
        if (const QPixmap* shared = sharedScaled().object(key)) {
            m_scaled = *shared;
            return m_scaled;
        }
        m_scaled = source.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(density);
        const qsizetype cost = kilobytes(pixelSize);
        if (cost <= kShareableKB)
            sharedScaled().insert(key, new QPixmap(m_scaled), cost);
    }
    return m_scaled;
}

void ImageDrawing::ScaledCache::clear()
{
    m_scaled = QPixmap();
    m_sourceKey = 0;
    m_size = QSize();
}

void ImageDrawing::drawPixmap(QPainter& painter, const QRectF& target, const QPixmap& pixmap, ScaledCache* cache, const QRectF& clip, qreal radius)
{
    if (pixmap.isNull() || target.isEmpty())
        return;
    // Scale once and keep it, unless the painter is turned or zoomed (an animation), in which case
    // the painter scales as it goes.
    const QTransform& world = painter.worldTransform();
    const bool plain = world.type() <= QTransform::TxTranslate;
    const qreal density = painter.device()->devicePixelRatio();
    const QSize pixels = (target.size() * density).toSize();
    const bool samePixels = pixmap.size() == pixels;
    const bool sameSize = samePixels && qFuzzyCompare(pixmap.devicePixelRatio(), density);
    // Pixels that already fit (a picture made at another density but with as many pixels as the
    // target, say) are drawn one to one: a scaled copy would only repeat them.
    const bool oneToOne = samePixels && radius <= 0;
    const QPixmap& drawn = (plain && cache && !sameSize && !oneToOne && !pixels.isEmpty()) ? cache->scaled(pixmap, pixels, density) : pixmap;
    if (cache && oneToOne)
        cache->clear();
    if (radius <= 0) {
        if (&drawn != &pixmap || sameSize) {
            painter.drawPixmap(target.topLeft(), drawn);
        } else {
            const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(target, drawn, QRectF(drawn.rect()));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        }
        return;
    }
    const QRectF area = clip.isValid() ? clip.intersected(target) : target;
    // Rounded, whole and on whole pixels at its own size: the picture with its corners cut once,
    // copied as it is.
    const bool drawnAtSize = (&drawn != &pixmap || sameSize) && drawn.size() == pixels && kilobytes(pixels) <= kShareableKB;
    if (plain && drawnAtSize && area == target && onWholePixel(painter, target.topLeft(), density)) {
        const QPixmap rounded = sharedRoundedCopy(drawn, radius);
        painter.drawPixmap(target.topLeft(), rounded);
        return;
    }
    // Rounded: fill a rounded rectangle with the picture as its brush, antialiased.
    QBrush brush(drawn);
    QTransform brushTransform = QTransform::fromTranslate(target.x(), target.y());
    const QSizeF drawnPoints = drawn.deviceIndependentSize();
    if (drawnPoints.width() > 0 && drawnPoints.height() > 0) {
        brushTransform = QTransform::fromScale(target.width() / drawnPoints.width(), target.height() / drawnPoints.height()) * brushTransform;
    }
    brush.setTransform(brushTransform);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(area, radius, radius);
    painter.restore();
}
