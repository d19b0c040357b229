/*
 * Chooses the application's font face once and turns sizes in device-independent pixels into Qt
 * point sizes, using a screen resolution that the GUI thread publishes through an atomic.
 * installAsApplicationFont publishes the resolution, follows resolution changes of the primary
 * screen and of each new primary screen, and applies the face to the whole application. ofSize and
 * boldOfSize build fonts from the face and the converted size. Other threads only read the
 * published value and use 96 dots per inch until one exists.
 */
#include "platform/foundation/SystemFont.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <atomic>

namespace {
constexpr qreal kTypographicPointsPerInch = 72.0;
constexpr qreal kFallbackDotsPerInch = 96.0;

// The screen's logical resolution as the GUI thread handed it over; 0 until it has.
std::atomic<qreal> g_handedDotsPerInch{ 0 };

// With no application object there is no GUI thread, so this is false and callers fall back to 96.
bool onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The published value comes first; on the GUI thread a missing value is read from the screen and
// published on the spot; any other thread before the first hand-over gets 96.
qreal logicalDotsPerInch()
{
    if (const qreal handed = g_handedDotsPerInch.load(std::memory_order_acquire); handed > 0)
        return handed;
    if (!onGuiThread())
        return kFallbackDotsPerInch;
    SystemFont::handOverDotsPerInch(SystemFont::screenDotsPerInch());
    return g_handedDotsPerInch.load(std::memory_order_acquire);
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
    // The function-local static runs chooseFamily once, so the missing-face warning is logged at
    // most once.
    static const QString chosen = chooseFamily();
    return chosen;
}

qreal SystemFont::screenDotsPerInch()
{
    Q_ASSERT_X(onGuiThread(), "SystemFont::screenDotsPerInch", "the screen is read on the GUI thread alone");
    const QScreen* screen = onGuiThread() ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    // A missing screen or a reading of zero or less gives 96.
    return dpi > 0 ? dpi : kFallbackDotsPerInch;
}

void SystemFont::handOverDotsPerInch(qreal dotsPerInch)
{
    // The release store pairs with the acquire loads in logicalDotsPerInch; a value of zero or
    // less becomes 96, so readers never divide by zero.
    g_handedDotsPerInch.store(dotsPerInch > 0 ? dotsPerInch : kFallbackDotsPerInch, std::memory_order_release);
}

void SystemFont::installAsApplicationFont()
{
    // The screen hooks are made only on the GUI thread with an application; the face below is
    // applied whenever family() names one.
    if (onGuiThread() && qGuiApp) {
        const auto handOverScreen = [] { handOverDotsPerInch(screenDotsPerInch()); };
        handOverScreen();
        const auto follow = [handOverScreen](QScreen* screen) {
            if (screen)
                QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, qGuiApp, handOverScreen);
        };
        follow(QGuiApplication::primaryScreen());
        // A new primary screen gets its own connection, and its resolution is handed over at once
        // rather than at its next change.
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp, [handOverScreen, follow](QScreen* screen) {
            follow(screen);
            handOverScreen();
        });
    }
    const QString face = family();
    if (face.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamilies({ face });
    QGuiApplication::setFont(font);
}

// At 96 dots per inch, 16 device-independent pixels give 16 × 72 / 96 = 12 Qt points.
qreal SystemFont::qtPointSize(qreal points) { return points * kTypographicPointsPerInch / logicalDotsPerInch(); }

QFont SystemFont::ofSize(qreal points)
{
    QFont font = QGuiApplication::font();
    if (const QString face = family(); !face.isEmpty())
        font.setFamilies({ face });
    // A zero or negative size would make Qt warn and keep its default; clamp to something drawable.
    font.setPointSizeF(qtPointSize(qMax<qreal>(points, 1.0)));
    // The application font may be bold, so ofSize always clears bold; boldOfSize sets it
    // afterwards.
    font.setBold(false);
    return font;
}

QFont SystemFont::boldOfSize(qreal points)
{
    QFont font = ofSize(points);
    font.setBold(true);
    return font;
}
