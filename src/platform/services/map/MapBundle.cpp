/*
 * Maps resource names onto SVG files in the compiled bundle and renders them to images at the
 * screen's scale.
 */
#include "platform/services/map/MapBundle.h"

#include "platform/ui/Screen.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QString kRoot = QStringLiteral(":/mapapi.bundle/images/");
} // namespace

QString MapBundle::pathForResource(const QString& name)
{
    // Names with a slash are refused, so a name cannot reach outside the bundle's image folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    QString base = name;
    // A requested ".png" name resolves to the SVG with the same base: "icon_direction.png" gives
    // ":/mapapi.bundle/images/icon_direction.svg".
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    const QString path = kRoot + base + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

QImage MapBundle::imageAtPath(const QString& path)
{
    if (!path.startsWith(kRoot))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const double scale = Screen::scale();
    const QSize points = renderer.defaultSize();
    // The image holds the point size times the scale in pixels, and setDevicePixelRatio below
    // makes it report the point size again: 20x20 points at scale 2 give 40x40 pixels.
    QImage image(points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}
