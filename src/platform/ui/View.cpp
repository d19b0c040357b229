#include "platform/ui/View.h"

#include <QPaintEvent>
#include <QPainter>

View::View(QWidget* parent)
    : QWidget(parent)
{
}

View::View(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setFrame(frame);
}

QRectF View::frame() const { return QRectF(geometry()); }

void View::setFrame(const QRectF& frame)
{
    // Round the edges rather than the size, so that neighbouring views never leave a gap.
    const int left = qRound(frame.x());
    const int top = qRound(frame.y());
    setGeometry(left, top, qRound(frame.x() + frame.width()) - left, qRound(frame.y() + frame.height()) - top);
}

QRectF View::bounds() const { return QRectF(QPointF(0, 0), QSizeF(size())); }

QColor View::backgroundColor() const { return m_backgroundColor; }

void View::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void View::addSubview(QWidget* subview)
{
    subview->setParent(this);
    subview->raise();
    subview->show();
}

void View::removeFromSuperview()
{
    hide();
    deleteLater();
}

void View::paintEvent(QPaintEvent* event)
{
    if (m_backgroundColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), m_backgroundColor);
}
