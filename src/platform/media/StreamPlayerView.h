#pragma once

#include "platform/ui/View.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <limits>

// The view a streaming player paints its video into, over the view's background colour.
class StreamPlayerView : public View
{
    Q_OBJECT
public:
    // How the picture fills the view: as it is (centred), the whole picture inside the view with
    // its proportions, the whole view covered with its proportions (cropped), or stretched.
    enum class ScalingMode { None, AspectFit, AspectFill, Fill };

    explicit StreamPlayerView(QWidget* parent = nullptr);

    ScalingMode scalingMode() const { return m_scalingMode; }
    void setScalingMode(ScalingMode mode);

    // Whether the view is on screen now: shown, in a window, and not inside a screen that another
    // one covers (a turned header's scene counts as shown only while a shown view looks at it).
    bool isOnScreen() const;

    // The frame shown now (null before the first).
    QImage currentImage() const { return m_image; }
    // Where the picture lies in the view's bounds, by the scaling mode.
    QRectF pictureRect() const;

    // Shows a frame; `painted` runs with `serial` once it has been painted (inside the paint: it
    // must not touch the screen), or at once while the view is not on screen, where nothing
    // would paint it. `handedOverAt` is when the player let the frame go, and `clockAtHandOver`
    // its clock's reading then (NaN where unknown).
    void showFrame(const QImage& image, quint64 serial, std::chrono::steady_clock::time_point handedOverAt = std::chrono::steady_clock::now(),
        double clockAtHandOver = std::numeric_limits<double>::quiet_NaN());
    // When the frame shown now was handed over: from then until its paint, only the screen's own
    // thread holds it back (on a busy machine, for longer than the player can make up).
    std::chrono::steady_clock::time_point handedOverAt() const { return m_handedOverAt; }
    // The player's clock when the frame shown now was handed over: the sound's clock may stand
    // still for a while (its thread held), so the frame's sync is read against it, not wall time.
    double clockAtHandOver() const { return m_clockAtHandOver; }
    void setPaintedHandler(std::function<void(quint64)> handler) { m_painted = std::move(handler); }
    // Drops the picture: the background shows again.
    void clearFrame();

    // The pixels the view covers, at most its screen's; the screen's while the view has no size.
    // The player's pictures are made no larger.
    QSize pixelSize() const;
    // Runs when the view's size changes.
    void setResizedHandler(std::function<void()> handler) { m_resized = std::move(handler); }

protected:
    void drawContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
    quint64 m_serial = 0;
    std::chrono::steady_clock::time_point m_handedOverAt;
    double m_clockAtHandOver = std::numeric_limits<double>::quiet_NaN();
    bool m_reported = true;
    ScalingMode m_scalingMode = ScalingMode::AspectFit;
    std::function<void(quint64)> m_painted;
    std::function<void()> m_resized;
};
