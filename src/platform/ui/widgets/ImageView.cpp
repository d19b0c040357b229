/*
 * Shows one picture, chosen at each paint from the current animation frame, else the highlighted
 * picture when highlighted and set, else the plain image; with none of these, a vector Drawing is
 * painted instead. Animation runs on a ClockTimer created on the first start, stepping m_frame and
 * counting completed passes until the repeat count ends it; the interval spreads the duration over
 * the frames. Cap insets apply only to the plain image, which is then stretched over the whole
 * bounds. Address loading goes through ImageLoader with a size and fit taken from the content
 * mode.
 */
#include "platform/ui/widgets/ImageView.h"

#include "platform/foundation/ClockTimer.h"

#include <QPainter>
#include <QUrl>

namespace {
// Without a duration, each picture of an animation shows for a thirtieth of a second.
constexpr double kDefaultFrameSeconds = 1.0 / 30;
} // namespace

ImageView::ImageView(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
    // Touches are off by default.
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QRectF& frame, QWidget* parent)
    : ImageView(parent)
{
    setFrame(frame);
}

void ImageView::setImage(const QPixmap& image, const EdgeInsets& capInsets)
{
    // Equal cache keys and caps mean the same picture, so the repaint is skipped.
    if (image.cacheKey() == m_image.cacheKey() && capInsets == m_capInsets)
        return;
    m_image = image;
    m_capInsets = capInsets;
    update();
}

void ImageView::setDrawing(const Drawing& drawing)
{
    m_drawing = drawing;
    update();
}

void ImageView::setImage(const QImage& image, const EdgeInsets& capInsets) { setImage(ImageDrawing::sharedPixmap(image), capInsets); }

void ImageView::setImageWithURL(const QString& address, const QImage& placeholder, ImageLoader::Completion completion)
{
    // The arriving picture goes through setImage(image), which resets the cap insets to none.
    ImageLoader::load(
        this, QStringLiteral("image"), QUrl(address), placeholder, [this](const QImage& image) { setImage(image); }, std::move(completion),
        downloadShownSize(), downloadFit());
}

QSizeF ImageView::downloadShownSize() const
{
    // A mode that draws the picture at its own size shows more of a larger one.
    const bool scales
        = m_contentMode == ContentMode::ScaleToFill || m_contentMode == ContentMode::AspectFit || m_contentMode == ContentMode::AspectFill;
    // Modes that draw the picture at its own size pass an empty size.
    if (!scales)
        return {};
    // An explicit download size wins; otherwise the bounds at the time of the call are used, so
    // the frame should be set before loading.
    return m_downloadSize.isEmpty() ? bounds().size() : m_downloadSize;
}

// Only ScaleToFill stretches; both aspect modes ask for Cover.
ImageFit ImageView::downloadFit() const { return m_contentMode == ContentMode::ScaleToFill ? ImageFit::Stretch : ImageFit::Cover; }

void ImageView::setHighlightedImage(const QPixmap& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (m_contentMode == mode)
        return;
    m_contentMode = mode;
    update();
}

void ImageView::setAnimationImages(const QList<QPixmap>& images)
{
    m_animationImages = images;
    // An empty list stops the animation; a running one gets a new interval for the new frame
    // count.
    if (images.isEmpty())
        stopAnimating();
    else if (isAnimating())
        restartTimer();
    update();
}

void ImageView::setAnimationDuration(double seconds)
{
    // A negative duration becomes 0, which selects the default thirtieth of a second per frame.
    m_animationDuration = qMax(0.0, seconds);
    if (isAnimating())
        restartTimer();
}

// A count of 0 repeats forever, since nextFrame() stops only for a positive count.
void ImageView::setAnimationRepeatCount(int count) { m_repeatCount = qMax(0, count); }

void ImageView::startAnimating()
{
    if (m_animationImages.isEmpty() || isAnimating())
        return;
    if (!m_timer) {
        m_timer = new ClockTimer(this);
        connect(m_timer, &ClockTimer::timeout, this, &ImageView::nextFrame);
    }
    m_frame = 0;
    m_passes = 0;
    restartTimer();
    update();
}

void ImageView::stopAnimating()
{
    if (m_timer)
        m_timer->stop();
    m_frame = 0;
    m_passes = 0;
    update();
}

bool ImageView::isAnimating() const { return m_timer && m_timer->isActive(); }

void ImageView::restartTimer()
{
    const qsizetype frames = qMax<qsizetype>(1, m_animationImages.size());
    // Ten frames over 2 seconds give 200 ms each; with no duration each frame gets 33 ms, and qMax
    // below keeps at least 1 ms.
    const double perFrame = m_animationDuration > 0 ? m_animationDuration / double(frames) : kDefaultFrameSeconds;
    m_timer->start(qMax(1, qRound(perFrame * 1000)));
}

void ImageView::nextFrame()
{
    if (m_animationImages.isEmpty()) {
        stopAnimating();
        return;
    }
    ++m_frame;
    if (m_frame >= m_animationImages.size()) {
        m_frame = 0;
        ++m_passes;
        // With three frames and a count of 2, frames 0,1,2,0,1,2 show, and the sixth step stops
        // the animation.
        if (m_repeatCount > 0 && m_passes >= m_repeatCount) {
            stopAnimating();
            return;
        }
    }
    update();
}

QPixmap ImageView::displayedImage() const
{
    // The index check covers a list shortened while m_frame pointed past its end.
    if (isAnimating() && m_frame < m_animationImages.size())
        return m_animationImages.at(m_frame);
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

QRectF ImageView::imageRect() const
{
    const QPixmap shown = displayedImage();
    if (shown.isNull())
        return QRectF();
    // A capped plain image fills the bounds whatever the content mode.
    if (!m_capInsets.isNull() && shown.cacheKey() == m_image.cacheKey())
        return bounds();
    return ImageDrawing::contentRect(m_contentMode, ImageDrawing::pointSize(shown), bounds());
}

QSizeF ImageView::sizeThatFits(const QSizeF& size) const
{
    Q_UNUSED(size)
    const QPixmap shown = displayedImage();
    // The proposed size is ignored: the answer is the shown picture's point size.
    return shown.isNull() ? QSizeF(0, 0) : ImageDrawing::pointSize(shown);
}

void ImageView::drawContent(QPainter& painter)
{
    // No copies here: this runs for every row of a scrolling list.
    const QPixmap* shown = &m_image;
    if (isAnimating() && m_frame < m_animationImages.size())
        shown = &m_animationImages.at(m_frame);
    else if (m_highlighted && !m_highlightedImage.isNull())
        shown = &m_highlightedImage;
    const QRectF box = bounds();
    if (shown->isNull()) {
        if (!m_drawing.isNull())
            m_drawing.paint(painter, ImageDrawing::contentRect(m_contentMode, m_drawing.size(), box));
        return;
    }
    // Pointer identity tells the plain image apart from an animation frame or the highlighted
    // picture.
    if (!m_capInsets.isNull() && shown == &m_image) {
        ImageDrawing::drawStretched(painter, box, *shown, m_capInsets);
        return;
    }
    const QRectF target = ImageDrawing::contentRect(m_contentMode, ImageDrawing::pointSize(*shown), box);
    const qreal radius = clipsToBounds() ? cornerRadius() : 0;
    // The widget clips to its own rectangle; only a transformed view needs to clip to its bounds.
    const bool overflows = hasTransform() && !box.contains(target);
    // Without a radius, the overflowing picture is clipped to the bounds here; otherwise the
    // bounds and radius go to drawPixmap.
    if (overflows && radius <= 0) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        ImageDrawing::drawPixmap(painter, target, *shown, &m_cache);
        painter.restore();
        return;
    }
    ImageDrawing::drawPixmap(painter, target, *shown, &m_cache, box, radius);
}
