/*
 * Draws a wheel of twelve spokes around its centre. While animating, a timer moves the darkest
 * spoke on by one every 80 ms and repaints. Starting and stopping also show and hide the widget.
 * Mouse events pass through it to the parent.
 */
#include "platform/ui/scroll/RefreshSpinner.h"

#include "platform/foundation/ClockTimer.h"

#include <QPainter>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

RefreshSpinner::RefreshSpinner(QWidget* parent)
    : QWidget(parent)
    , m_timer(new ClockTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kSize, kSize);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    hide();
}

void RefreshSpinner::startAnimating()
{
    show();
    m_timer->start();
}

void RefreshSpinner::stopAnimating()
{
    m_timer->stop();
    hide();
}

bool RefreshSpinner::isAnimating() const { return m_timer->isActive(); }

void RefreshSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = qMin(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(radius / 5);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor color(110, 110, 110);
        color.setAlphaF(1.0 - 0.75 * age / kSpokes);
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        // At size 20 the radius is 10, so each spoke runs from 4.5 to 9 points out with a 2-point
        // pen.
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}
