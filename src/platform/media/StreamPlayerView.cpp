#include "platform/media/StreamPlayerView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// Whether the view is shown: visible, and where it is hosted in a graphics scene (a header that
// can turn to landscape), a shown view looks at its scene. Such a view counts as visible to Qt
// even when the screen that holds the scene is covered.
bool isShown(const QWidget* view)
{
    if (!view->isVisible())
        return false;
    const QGraphicsProxyWidget* proxy = view->window()->graphicsProxyWidget();
    if (!proxy)
        return true;
    if (!proxy->isVisible() || !proxy->scene())
        return false;
    const QList<QGraphicsView*> views = proxy->scene()->views();
    return std::any_of(views.cbegin(), views.cend(), [](const QGraphicsView* stage) { return isShown(stage) && !stage->size().isEmpty(); });
}

// Whether an update of the view will come to a paint.
bool willBePainted(const QWidget* view) { return !view->size().isEmpty() && isShown(view); }

} // namespace

StreamPlayerView::StreamPlayerView(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
    setBackgroundColor(Qt::black);
}

bool StreamPlayerView::isOnScreen() const { return isShown(this); }

void StreamPlayerView::setScalingMode(ScalingMode mode)
{
    if (m_scalingMode == mode)
        return;
    m_scalingMode = mode;
    update();
}

QRectF StreamPlayerView::pictureRect() const
{
    const QRectF area = bounds();
    if (m_image.isNull() || area.isEmpty())
        return area;
    const QSizeF picture = m_image.size();
    QSizeF size = picture;
    switch (m_scalingMode) {
    case ScalingMode::None:
        break;
    case ScalingMode::AspectFit:
        size = picture.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    case ScalingMode::AspectFill:
        size = picture.scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ScalingMode::Fill:
        size = area.size();
        break;
    }
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height());
}

void StreamPlayerView::showFrame(const QImage& image, quint64 serial, std::chrono::steady_clock::time_point handedOverAt, double clockAtHandOver)
{
    // A frame not painted yet is replaced: report it, so the decoder never waits for it.
    if (!m_reported && m_painted)
        m_painted(m_serial);
    m_image = image;
    m_serial = serial;
    m_handedOverAt = handedOverAt;
    m_clockAtHandOver = clockAtHandOver;
    m_reported = false;
    if (willBePainted(this)) {
        update();
        return;
    }
    m_reported = true;
    if (m_painted)
        m_painted(serial);
}

void StreamPlayerView::clearFrame()
{
    m_image = QImage();
    update();
}

void StreamPlayerView::drawContent(QPainter& painter)
{
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipRect(bounds());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(), m_image);
        painter.restore();
    }
    if (!m_reported) {
        m_reported = true;
        if (m_painted)
            m_painted(m_serial);
    }
}

QSize StreamPlayerView::pixelSize() const
{
    const QScreen* shownOn = screen();
    const double ratio = devicePixelRatioF();
    const QSize screenPixels = shownOn ? (QSizeF(shownOn->size()) * shownOn->devicePixelRatio()).toSize() : QSize();
    const QSize own(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (own.isEmpty())
        return screenPixels;
    return screenPixels.isEmpty() ? own : own.boundedTo(screenPixels);
}

void StreamPlayerView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    if (m_resized)
        m_resized();
}
