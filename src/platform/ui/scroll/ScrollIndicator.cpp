/*
 * Draws and fades the scroll bar widget. flash stops any pending fade and sets full opacity.
 * fadeOut runs one QVariantAnimation that holds full opacity through the delay and then falls to
 * zero. Each animated value goes through setOpacity, which hides the widget at zero. paintEvent
 * fills a fully rounded bar in black, with its alpha scaled by the current opacity.
 */
#include "platform/ui/scroll/ScrollIndicator.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kFadeDurationMs = 300;
}

ScrollIndicator::ScrollIndicator(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_fade(new QVariantAnimation(this))
{
    // Clicks and drags on the bar reach the content beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setOpacity(value.toDouble()); });
    hide();
}

void ScrollIndicator::flash()
{
    m_fade->stop();
    setOpacity(1.0);
}

void ScrollIndicator::fadeOut(int delayMs, double timeScale)
{
    if (m_opacity <= 0)
        return;
    m_fade->stop();
    // The wait before the fade is part of the animation: a flash in between cancels both.
    const int fade = qMax(1, qRound(kFadeDurationMs * timeScale));
    const int delay = qMax(0, qRound(delayMs * timeScale));
    m_fade->setDuration(delay + fade);
    // Example: delay 500 and timeScale 1 give fade 300 and a duration of 800. The middle key at
    // 0.625 keeps opacity at 1 until 500 ms, and it then falls to 0 by 800 ms.
    m_fade->setKeyValues({ { 0.0, 1.0 }, { double(delay) / (delay + fade), 1.0 }, { 1.0, 0.0 } });
    m_fade->start();
}

void ScrollIndicator::setOpacity(double opacity)
{
    m_opacity = opacity;
    setVisible(opacity > 0);
    update();
}

void ScrollIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color(0, 0, 0);
    color.setAlphaF(0.35 * m_opacity);
    const QRectF bar = QRectF(rect());
    const double radius = qMin(bar.width(), bar.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(bar, radius, radius);
    painter.fillPath(path, color);
}
