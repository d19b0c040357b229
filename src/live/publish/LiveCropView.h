#pragma once

#include "platform/ui/View.h"

#include <QImage>
#include <QPointer>

#include <functional>

class ImageView;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;

// The full-screen view in which the anchor cuts a picture for a post to the post's wide frame
// (591 : 302, as wide as the screen). The picture, fitted to the screen, can be zoomed between 1
// and 3 by pinching and moved by dragging; horizontally it springs back to the screen's edges,
// vertically it stays where it is left. A double tap cuts what the frame covers of the picture
// and hands the cut to `onCut`; the view then goes. A frame that covers no part of the picture
// cuts nothing, and the view stays for another try.
class LiveCropView : public View
{
    Q_OBJECT
public:
    static constexpr double kFrameRatio = 302.0 / 591.0;
    static constexpr double kMaxScale = 3;
    static constexpr double kSettleSeconds = 0.5;
    static constexpr qreal kFrameBorder = 2;

    LiveCropView(const QRectF& frame, const QImage& picture, QWidget* parent = nullptr);

    void setOnCut(std::function<void(const QImage& cut)> onCut) { m_onCut = std::move(onCut); }

    ImageView* toCropImgView() const { return m_toCropImgView.data(); }
    View* cropFrameView() const { return m_cropFrame.data(); }
    double lastScale() const { return m_lastScale; }
    const QImage& picture() const { return m_picture; }
    PinchGestureRecognizer* pinchRecognizer() const { return m_pinch; }
    PanGestureRecognizer* panRecognizer() const { return m_pan; }
    TapGestureRecognizer* doubleTapRecognizer() const { return m_doubleTap; }

    void pinchGesture(PinchGestureRecognizer* recognizer);
    void imgViewFit();
    void resetting();
    void handlePanGestures(PanGestureRecognizer* recognizer);
    void constraintToCropImgViewMargin();
    void doubleTap();

    // The part of the picture, in its own pixels, that the frame covers now; empty when none.
    QRect cutRect() const;

private:
    void setShownScale(double scale);

    QImage m_picture;
    QPointer<ImageView> m_toCropImgView;
    QPointer<View> m_cropFrame;
    PinchGestureRecognizer* m_pinch = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    TapGestureRecognizer* m_doubleTap = nullptr;
    double m_lastScale = 1;
    // The zoom the picture is set to, where an animation towards it may still be under way.
    double m_shownScale = 1;
    std::function<void(const QImage&)> m_onCut;
};
