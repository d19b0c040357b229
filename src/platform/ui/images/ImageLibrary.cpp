#include "platform/ui/images/ImageLibrary.h"

#include "platform/ui/Screen.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <cmath>

namespace {

QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

qreal screenDensity()
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return ratio > 0 ? ratio : 1.0;
}

bool hasExtension(const QString& name)
{
    static const QStringList extensions = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("webp"), QStringLiteral("svg") };
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

QStringList candidates(const QString& name)
{
    if (hasExtension(name)) {
        const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
        return { name, base + QStringLiteral(".svg"), base + QStringLiteral("@2x.png"), base + QStringLiteral("@3x.png") };
    }
    return { name + QStringLiteral(".png"), name + QStringLiteral(".svg"), name + QStringLiteral("@2x.png"), name + QStringLiteral(".jpg"), name };
}

bool isSvg(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

// A name made for one screen size: the drawing that serves it and the size, in points.
struct SizedName
{
    QString drawing;
    QSizeF size;
};

// One side of a size in a name: one to five digits.
int sideOf(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 5)
        return -1;
    int side = 0;
    for (QChar digit : digits) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return -1;
        side = side * 10 + (digit.unicode() - '0');
    }
    return side;
}

// "<stem>_<width>x<height>" or a bare "<width>x<height>", read by hand: every picture the start
// asks for passes here, and a regular expression would load and compile the expression engine
// for it alone.
std::optional<SizedName> sizedName(const QString& name)
{
    const QStringView base = hasExtension(name) ? QStringView(name).left(name.lastIndexOf(QLatin1Char('.'))) : QStringView(name);
    const qsizetype underscore = base.lastIndexOf(QLatin1Char('_'));
    const QStringView size = underscore < 0 ? base : base.mid(underscore + 1);
    const qsizetype cross = size.indexOf(QLatin1Char('x'));
    if (cross < 0)
        return std::nullopt;
    const int width = sideOf(size.left(cross));
    const int height = sideOf(size.mid(cross + 1));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const QStringView stem = underscore < 0 ? QStringView() : base.left(underscore);
    return SizedName{ (stem.isEmpty() ? QLatin1String(ImageLibrary::kLaunchImage) : stem.toString()) + QStringLiteral(".svg"), QSizeF(width, height) };
}

// Pixels per point for a picture made for a whole screen. One larger than our screen is only ever
// shown scaled down to it: the launch image "750x1334" (a phone screen's pixels) is 750 x 1334
// points, twice our 375 x 667 screen each way. Pixels beyond those the screen shows would cost
// start-up time and memory for nothing, so such a picture gets fewer pixels per point, by the
// largest whole factor that still covers the screen; its size in points stays what its name says.
qreal screenPictureDensity(const QSizeF& points)
{
    const qreal density = screenDensity();
    const QSizeF screen = Screen::size();
    if (screen.isEmpty() || points.isEmpty())
        return density;
    const qreal cover = qMax(screen.width() / points.width(), screen.height() / points.height());
    const int factor = int(std::floor(1 / cover + 1e-9));
    return factor > 1 ? density / factor : density;
}

// The drawing of an SVG file, `size` points large (its own size when not given).
Drawing drawingAt(const QString& path, const QSizeF& size, bool cover)
{
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        return {};
    const QSizeF points = size.isValid() && !size.isEmpty() ? size : QSizeF(renderer->defaultSize());
    return Drawing(std::move(renderer), points, cover);
}

// The drawing a name resolves to at `path` (an SVG file), `size` points large when given: the one
// drawing of a name made for one screen size covers the size the name gives, any other drawing is
// stretched to its size.
Drawing drawingOf(const QString& name, const QString& path, const QSizeF& size)
{
    if (const auto sized = sizedName(name); sized && path.endsWith(QLatin1Char('/') + sized->drawing))
        return drawingAt(path, size.isValid() && !size.isEmpty() ? size : sized->size, true);
    return drawingAt(path, size, false);
}

// The drawing's pixels at `density` pixels per point (the screen's when not given).
QPixmap rendered(const Drawing& drawing, qreal density = 0)
{
    if (drawing.isNull())
        return {};
    if (density <= 0)
        density = screenDensity();
    const QSize pixels = (drawing.size() * density).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawing.paint(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(density);
    return pixmap;
}

QPixmap loadBitmap(const QString& path, const QSizeF& requested)
{
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return {};
    // "@2x" files hold two pixels per point.
    const QString base = QFileInfo(path).completeBaseName();
    if (base.endsWith(QStringLiteral("@2x")))
        pixmap.setDevicePixelRatio(2);
    else if (base.endsWith(QStringLiteral("@3x")))
        pixmap.setDevicePixelRatio(3);
    if (requested.isValid() && !requested.isEmpty()) {
        const qreal density = screenDensity();
        pixmap = pixmap.scaled((requested * density).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(density);
    }
    return pixmap;
}

QStringList& missing()
{
    static QStringList names;
    return names;
}

void noteMissing(const QString& name)
{
    if (missing().contains(name))
        return;
    missing().append(name);
    qWarning() << "ImageLibrary: no picture named" << name;
}

QPixmap load(const QString& name, const QSizeF& size)
{
    if (name.isEmpty())
        return {};
    const QString key = size.isValid() ? QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height()) : name;
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;
    const QString path = ImageLibrary::resolvedPath(name);
    QPixmap pixmap;
    if (isSvg(path)) {
        const Drawing drawing = drawingOf(name, path, size);
        if (drawing.covers()) {
            pixmap = rendered(drawing, screenPictureDensity(drawing.size()));
            // A picture made for a whole screen (a guide page) shows once and holds a screenful
            // of pixels, 1 MB and more: it lives as long as the view showing it, not as long as
            // the application.
            if (!pixmap.isNull())
                return pixmap;
        } else {
            pixmap = rendered(drawing);
        }
    } else if (!path.isEmpty()) {
        pixmap = loadBitmap(path, size);
    }
    if (pixmap.isNull())
        noteMissing(name);
    // Missing names are cached too, so that a list asking again and again costs nothing.
    cache().insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap ImageLibrary::named(const QString& name) { return load(name, QSizeF()); }

QPixmap ImageLibrary::named(const QString& name, const QSizeF& size) { return load(name, size); }

Drawing ImageLibrary::drawingNamed(const QString& name)
{
    const QString path = resolvedPath(name);
    const Drawing drawing = isSvg(path) ? drawingOf(name, path, QSizeF()) : Drawing();
    if (drawing.isNull())
        noteMissing(name);
    return drawing;
}

QImage ImageLibrary::imageNamed(const QString& name) { return named(name).toImage(); }

bool ImageLibrary::exists(const QString& name) { return !resolvedPath(name).isEmpty(); }

QStringList ImageLibrary::missingNames() { return missing(); }

QString ImageLibrary::resolvedPath(const QString& name)
{
    // Names are file names: nothing may climb out of the picture folder.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    for (const QString& candidate : candidates(name)) {
        const QString path = QLatin1String(kRoot) + candidate;
        if (QFile::exists(path))
            return path;
    }
    if (const auto sized = sizedName(name)) {
        const QString path = QLatin1String(kRoot) + sized->drawing;
        if (QFile::exists(path))
            return path;
    }
    return {};
}

void ImageLibrary::clearCache() { cache().clear(); }
