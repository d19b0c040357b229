#include "platform/foundation/SystemFont.h"

#include <QDebug>
#include <QFontDatabase>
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

QString chooseFamily()
{
    const QString preferred = QString::fromLatin1(SystemFont::kPreferredFamily);
    if (QFontDatabase::hasFamily(preferred))
        return preferred;
    const QString fallback = QGuiApplication::font().family();
    qWarning().noquote() << QStringLiteral("system font: %1 is not installed (package fonts-wqy-microhei); text uses %2, which is wider, "
                                           "so some labels may cut their text")
                                .arg(preferred, fallback);
    return fallback;
}
} // namespace

QString SystemFont::family()
{
    // The font database needs the application object; before it exists nothing is chosen yet.
    if (!qGuiApp)
        return {};
    static const QString chosen = chooseFamily();
    return chosen;
}

void SystemFont::installAsApplicationFont()
{
    const QString face = family();
    if (face.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamilies({ face });
    QGuiApplication::setFont(font);
}

qreal SystemFont::qtPointSize(qreal points) { return points * kTypographicPointsPerInch / logicalDotsPerInch(); }

QFont SystemFont::ofSize(qreal points)
{
    QFont font = QGuiApplication::font();
    if (const QString face = family(); !face.isEmpty())
        font.setFamilies({ face });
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
