/*
 * Draws a marker as a pin in a 16 by 32 box. The box's centre is raised by half its height, so the
 * needle's foot sits on the marker's coordinate. The pin has a coloured round head at the top and
 * a grey needle below it. Changing the colour asks for a repaint, and a marker that has an image
 * draws that image through the base class instead.
 */
#include "platform/services/map/PinAnnotationView.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kPinWidth = 16;
constexpr double kPinHeight = 32;

// The Red case breaks out to the fallback colour below, which also serves any value outside the
// enum.
QColor colourOf(PinAnnotationView::PinColor color)
{
    switch (color) {
    case PinAnnotationView::PinColor::Green:
        return QColor(60, 170, 70);
    case PinAnnotationView::PinColor::Purple:
        return QColor(150, 70, 200);
    case PinAnnotationView::PinColor::Red:
        break;
    }
    return QColor(220, 50, 40);
}
} // namespace

PinAnnotationView::PinAnnotationView(PointAnnotation* annotation, const QString& reuseIdentifier, QWidget* parent)
    : AnnotationView(annotation, reuseIdentifier, parent)
{
    setSize(QSizeF(kPinWidth, kPinHeight));
    // The pin's point stands on the marker's place.
    setCenterOffset(QPointF(0, -kPinHeight / 2));
}

void PinAnnotationView::setPinColor(PinColor color)
{
    m_pinColor = color;
    update();
}

void PinAnnotationView::drawContent(QPainter& painter)
{
    if (!image().isNull()) {
        AnnotationView::drawContent(painter);
        return;
    }
    // A round head on a needle.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF b = bounds();
    painter.setPen(QPen(QColor(90, 90, 90), 1.5));
    // The needle starts at y = width, just below the head, whose diameter is the width less 2; in
    // the 16 by 32 box it runs from 16 down to 32.
    painter.drawLine(QPointF(b.center().x(), b.width()), QPointF(b.center().x(), b.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(m_pinColor));
    painter.drawEllipse(QRectF(1, 1, b.width() - 2, b.width() - 2));
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(b.width() * 0.3, b.width() * 0.25, b.width() * 0.25, b.width() * 0.25));
}
