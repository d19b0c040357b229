#include "platform/foundation/SystemFont.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr qreal kTypographicPointsPerInch = 72.0;
constexpr qreal kFallbackDotsPerInch = 96.0;

qreal logicalDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0 ? dpi : kFallbackDotsPerInch;
}
} // namespace

qreal SystemFont::qtPointSize(qreal points)
{
    return points * kTypographicPointsPerInch / logicalDotsPerInch();
}

QFont SystemFont::ofSize(qreal points)
{
    QFont font = QGuiApplication::font();
    // A zero or negative size would make Qt warn and keep its default; clamp to something drawable.
    font.setPointSizeF(qtPointSize(qMax<qreal>(points, 1.0)));
    font.setBold(false);
    return font;
}

QFont SystemFont::boldOfSize(qreal points)
{
    QFont font = ofSize(points);
    font.setBold(true);
    return font;
}
