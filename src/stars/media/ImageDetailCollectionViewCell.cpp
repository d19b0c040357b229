/*
 * A zoomable picture page. A scroll view holds an image view, and double taps and pinches set a
 * scale transform on that image view. The zoom factor is carried between gestures in m_lastScale,
 * and after every settled change contentScrollViewFit sizes the scroll content to the image's
 * frame and places the offset. A relayout resets the zoom only when the page size changes. Each
 * fill bumps m_fill, so only the latest highlight's picture can become loadedImage.
 */
#include "stars/media/ImageDetailCollectionViewCell.h"

#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/ImageView.h"

#include <cmath>

namespace {

// Going through float drops any difference too fine for single precision, and the ceiling then
// makes widths in the same whole unit equal: 374.2 and 375.0 both give 375.
double roundedUp(double width) { return std::ceil(float(width)); }

} // namespace

ImageDetailCollectionViewCell::ImageDetailCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);

    m_scrollView = new ScrollView(contentView());
    m_scrollView->setObjectName(QStringLiteral("contentScrollView"));
    m_scrollView->setBackgroundColor(Qt::transparent);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);

    m_imgView = new ImageView;
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setUserInteractionEnabled(true);
    m_imgView->setBackgroundColor(Qt::transparent);
    m_imgView->setContentMode(ContentMode::AspectFit);
    m_scrollView->addSubview(m_imgView);

    m_doubleTap = new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer* recognizer) { tapGesture(recognizer); }));
    m_doubleTap->setNumberOfTapsRequired(2);
    m_imgView->addGestureRecognizer(m_doubleTap);
    m_pinch = new PinchGestureRecognizer(guardedCallback(this, [this](PinchGestureRecognizer* recognizer) { pinchGesture(recognizer); }));
    m_imgView->addGestureRecognizer(m_pinch);

    // m_pageSize starts as the invalid default size (-1 by -1), so this first layout always runs
    // and sets the frames.
    m_lastScale = 1;
    layoutSubviews();
}

// The page's views cover it at whatever size the pager gives it; a new size starts unzoomed.
void ImageDetailCollectionViewCell::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // A relayout without a size change keeps the current zoom and offset.
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    m_scrollView->setFrame(QRectF(QPointF(0, 0), size));
    m_imgView->setTransform(QTransform());
    m_imgView->setFrame(QRectF(QPointF(0, 0), size));
    m_lastScale = 1;
    contentScrollViewFit();
}

void ImageDetailCollectionViewCell::setValueForCellWithHighlightsModel(const HighlightsModel& model)
{
    // A reused page must not keep the previous highlight's picture, or saving would store the
    // wrong photo while the new one loads.
    m_loadedImage = QImage();
    const quint64 fill = ++m_fill;
    // The page covers the screen, and a zoomed picture shows at most the largest zoom of it.
    m_imgView->setDownloadSize(Screen::size() * kLargestZoom);
    m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)),
        guardedCallback(this, [this, fill](const QImage& image, bool, const QString& error) {
            // Only the answer to the latest fill counts, and only when it has no error, so a
            // failed load leaves loadedImage null.
            if (fill == m_fill && error.isEmpty())
                m_loadedImage = image;
        }));
}

bool ImageDetailCollectionViewCell::widthsMatch() const { return roundedUp(m_imgView->frameWidth()) == roundedUp(frame().width()); }

void ImageDetailCollectionViewCell::tapGesture(TapGestureRecognizer*)
{
    Animation::animate(kZoomSeconds, [this] {
        // At page width the picture zooms to 2: with a page 375 wide, the frame becomes 750. The
        // next tap finds 750 > 375 and resets.
        if (widthsMatch()) {
            m_imgView->setTransform(QTransform::fromScale(kLargestZoom, kLargestZoom));
            m_lastScale = kLargestZoom;
            contentScrollViewFit();
        } else if (roundedUp(m_imgView->frameWidth()) > roundedUp(frame().width())) {
            resetting();
        }
        // Narrower than the page: a pinch is still settling; nothing to do.
    });
}

void ImageDetailCollectionViewCell::pinchGesture(PinchGestureRecognizer* recognizer)
{
    // Additive, not multiplied: from lastScale 2, a pinch reading 0.5 gives 1.5; from 1, a reading
    // of 1.8 gives 1.8.
    const double scale = m_lastScale + (recognizer->scale() - 1);
    switch (recognizer->state()) {
    case PinchGestureRecognizer::State::Began:
    case PinchGestureRecognizer::State::Changed:
        // No bound while the fingers move; a scale of nothing or less cannot be shown.
        if (scale > 0)
            m_imgView->setTransform(QTransform::fromScale(scale, scale));
        break;
    case PinchGestureRecognizer::State::Ended:
        // Stored even when not positive, because imgViewFit turns such a scale back to 1.
        m_lastScale = scale;
        if (scale > 0)
            m_imgView->setTransform(QTransform::fromScale(scale, scale));
        imgViewFit();
        break;
    case PinchGestureRecognizer::State::Cancelled:
        // The pinch did not happen: back to the scale it started from.
        m_imgView->setTransform(QTransform::fromScale(m_lastScale, m_lastScale));
        imgViewFit();
        break;
    default:
        break;
    }
}

void ImageDetailCollectionViewCell::imgViewFit()
{
    Animation::animate(
        kZoomSeconds,
        [this] {
            const double pageWidth = frame().width();
            // With a page 375 wide: a frame of 300 goes back to 1, and a lastScale of 2.6 (frame
            // 975 > 750) is held to 2.
            if (m_imgView->frameWidth() < pageWidth || m_lastScale <= 0) {
                m_imgView->setTransform(QTransform());
                m_lastScale = 1;
            } else if (m_imgView->frameWidth() > kLargestZoom * pageWidth) {
                m_imgView->setTransform(QTransform::fromScale(kLargestZoom, kLargestZoom));
                m_lastScale = kLargestZoom;
            }
            // Else the scale stays as the pinch left it.
        },
        guardedCallback(this, [this](bool) { contentScrollViewFit(); }));
}

void ImageDetailCollectionViewCell::resetting()
{
    m_lastScale = 1;
    m_imgView->setTransform(QTransform());
    contentScrollViewFit();
}

void ImageDetailCollectionViewCell::contentScrollViewFit()
{
    // The picture goes back to the content origin, so the content size below equals its frame.
    m_imgView->setOrigin(QPointF(0, 0));
    const QSizeF size = m_imgView->frameSizeF();
    m_scrollView->setContentSize(size);
    // Zoomed to 2 on a 375 by 667 page, the content is 750 by 1334, and a quarter of it (187.5,
    // 333.5) shows the middle of the picture.
    if (!widthsMatch())
        m_scrollView->setContentOffset(QPointF(0.25 * size.width(), 0.25 * size.height()));
    else
        m_scrollView->setContentOffset(QPointF(0, 0));
}
