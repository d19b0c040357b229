#include "live/publish/LiveCropView.h"

#include "core/style/PaletteLive.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/widgets/ImageView.h"

#include <cmath>

LiveCropView::LiveCropView(const QRectF& frame, const QImage& picture, QWidget* parent)
    : View(frame, parent)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("cropView"));
    setBackgroundColor(Palette::kLiveCropBackground);
    const QRectF whole(QPointF(0, 0), frame.size());

    auto* image = new ImageView(whole, this);
    image->setObjectName(QStringLiteral("toCropImgView"));
    image->setUserInteractionEnabled(true);
    image->setContentMode(ContentMode::AspectFit);
    image->setBackgroundColor(Palette::kLiveCropBackground);
    image->setImage(picture);
    m_toCropImgView = image;

    const double frameHeight = whole.width() * kFrameRatio;
    auto* cropFrame = new View(QRectF(0, (whole.height() - frameHeight) / 2, whole.width(), frameHeight), this);
    cropFrame->setObjectName(QStringLiteral("cropFrame"));
    cropFrame->setBackgroundColor(Qt::transparent);
    cropFrame->setUserInteractionEnabled(false);
    cropFrame->setBorderWidth(kFrameBorder);
    cropFrame->setBorderColor(Qt::white);
    m_cropFrame = cropFrame;

    m_pan = new PanGestureRecognizer(guardedCallback(this, [this](PanGestureRecognizer* recognizer) { handlePanGestures(recognizer); }));
    image->addGestureRecognizer(m_pan);
    m_doubleTap = new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { doubleTap(); }));
    m_doubleTap->setNumberOfTapsRequired(2);
    addGestureRecognizer(m_doubleTap);
    // The screen beneath may watch for single taps (the room hides its player's bar on one): they
    // wait until the double tap has failed, so that the first tap of a double tap is not theirs.
    for (QWidget* above = parent; above; above = above->parentWidget()) {
        if (auto* view = qobject_cast<View*>(above)) {
            for (GestureRecognizer* recognizer : view->gestureRecognizers()) {
                if (auto* tap = qobject_cast<TapGestureRecognizer*>(recognizer); tap && tap->numberOfTapsRequired() == 1)
                    tap->requireGestureRecognizerToFail(m_doubleTap);
            }
        }
    }
    resetting();
    m_pinch = new PinchGestureRecognizer(guardedCallback(this, [this](PinchGestureRecognizer* recognizer) { pinchGesture(recognizer); }));
    image->addGestureRecognizer(m_pinch);
}

// ---- Zoom ---------------------------------------------------------------------------------------

void LiveCropView::pinchGesture(PinchGestureRecognizer* recognizer)
{
    const double scale = m_lastScale + (recognizer->scale() - 1);
    switch (recognizer->state()) {
    case PinchGestureRecognizer::State::Began:
    case PinchGestureRecognizer::State::Changed:
        // A scale of nothing or less cannot be shown; the fingers may still spread again.
        if (scale > 0)
            setShownScale(scale);
        break;
    case PinchGestureRecognizer::State::Ended:
        m_lastScale = scale;
        imgViewFit();
        break;
    case PinchGestureRecognizer::State::Cancelled:
        // The pinch did not happen: back to the zoom it started from.
        setShownScale(m_lastScale);
        imgViewFit();
        break;
    default:
        break;
    }
    constraintToCropImgViewMargin();
}

void LiveCropView::imgViewFit()
{
    Animation::animate(kSettleSeconds, [this] {
        const double screenWidth = frameWidth();
        // The width the picture is shown at, by the zoom the pinch left (the view's frame may
        // still be on its way there).
        const double shownWidth = screenWidth * m_lastScale;
        if (shownWidth < screenWidth) {
            resetting();
        } else if (shownWidth > kMaxScale * screenWidth) {
            setShownScale(kMaxScale);
            m_lastScale = kMaxScale;
        }
    });
}

void LiveCropView::resetting()
{
    m_lastScale = 1;
    setShownScale(1);
}

void LiveCropView::setShownScale(double scale)
{
    m_shownScale = scale;
    m_toCropImgView->setTransform(scale == 1 ? QTransform() : QTransform::fromScale(scale, scale));
}

// ---- Move ---------------------------------------------------------------------------------------

void LiveCropView::handlePanGestures(PanGestureRecognizer* recognizer)
{
    const QPointF translation = recognizer->translation();
    m_toCropImgView->setCenter(m_toCropImgView->center() + translation);
    recognizer->setTranslation(QPointF(0, 0));
    constraintToCropImgViewMargin();
}

void LiveCropView::constraintToCropImgViewMargin()
{
    Animation::animate(kSettleSeconds, [this] {
        // Where the picture lies at the zoom it is set to.
        const double width = frameWidth() * m_shownScale;
        const QPointF centre = m_toCropImgView->center();
        const double left = centre.x() - width / 2;
        const double right = centre.x() + width / 2;
        if (left >= 0)
            m_toCropImgView->setCenter(QPointF(width / 2, centre.y()));
        else if (right <= frameWidth())
            m_toCropImgView->setCenter(QPointF(frameWidth() - width / 2, centre.y()));
    });
}

// ---- Cut ----------------------------------------------------------------------------------------

QRect LiveCropView::cutRect() const
{
    if (m_picture.isNull() || !m_toCropImgView || !m_cropFrame)
        return {};
    // The frame in the picture view's own, unzoomed points.
    const double scale = m_toCropImgView->transform().m11() > 0 ? m_toCropImgView->transform().m11() : 1;
    const QPointF centre = m_toCropImgView->center();
    const QSizeF bounds = m_toCropImgView->bounds().size();
    const QRectF crop = m_cropFrame->frame();
    const QPointF topLeft = (crop.topLeft() - centre) / scale + QPointF(bounds.width() / 2, bounds.height() / 2);
    const QRectF frameInPicture(topLeft, crop.size() / scale);

    // Where the picture is shown inside that view, fitted by its proportions.
    const QSizeF pictureSize = m_picture.size();
    const double fit = std::min(bounds.width() / pictureSize.width(), bounds.height() / pictureSize.height());
    const QSizeF shownSize = pictureSize * fit;
    const QRectF shown(QPointF((bounds.width() - shownSize.width()) / 2, (bounds.height() - shownSize.height()) / 2), shownSize);

    const QRectF covered = frameInPicture.intersected(shown);
    if (covered.isEmpty())
        return {};
    // Picture pixels per view point.
    const double f = pictureSize.width() / shown.width();
    const QRectF cut((covered.x() - shown.x()) * f, (covered.y() - shown.y()) * f, covered.width() * f, covered.height() * f);
    return cut.toRect().intersected(m_picture.rect());
}

void LiveCropView::doubleTap()
{
    const QRect cut = cutRect();
    // Nothing of the picture under the frame: nothing to cut, and the anchor may move it again.
    if (cut.isEmpty())
        return;
    const QImage piece = m_picture.copy(cut);
    if (m_onCut)
        m_onCut(piece);
    removeFromSuperview();
}
