#include "platform/ui/images/ImageLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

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
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg")};
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

QStringList candidates(const QString& name)
{
    if (hasExtension(name)) {
        const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));
        return {name, base + QStringLiteral(".svg"), base + QStringLiteral("@2x.png"), base + QStringLiteral("@3x.png")};
    }
    return {name + QStringLiteral(".png"), name + QStringLiteral(".svg"), name + QStringLiteral("@2x.png"),
            name + QStringLiteral(".jpg"), name};
}

QPixmap renderSvg(const QString& path, const QSizeF& requested)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSizeF points = requested.isValid() && !requested.isEmpty() ? requested : QSizeF(renderer.defaultSize());
    const qreal density = screenDensity();
    const QSize pixels = (points * density).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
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

QPixmap load(const QString& name, const QSizeF& size)
{
    if (name.isEmpty())
        return {};
    const QString key = size.isValid() ? QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height())
                                       : name;
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;
    const QString path = ImageLibrary::resolvedPath(name);
    QPixmap pixmap;
    if (!path.isEmpty()) {
        pixmap = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? renderSvg(path, size)
                                                                            : loadBitmap(path, size);
    }
    if (pixmap.isNull()) {
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qWarning() << "ImageLibrary: no picture named" << name;
        }
    }
    // Missing names are cached too, so that a list asking again and again costs nothing.
    cache().insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap ImageLibrary::named(const QString& name) { return load(name, QSizeF()); }

QPixmap ImageLibrary::named(const QString& name, const QSizeF& size) { return load(name, size); }

QImage ImageLibrary::imageNamed(const QString& name) { return named(name).toImage(); }

bool ImageLibrary::exists(const QString& name) { return !resolvedPath(name).isEmpty(); }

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
    return {};
}

void ImageLibrary::clearCache() { cache().clear(); }
