#pragma once

#include "FrameMark.h"
#include "platform/media/StreamPlayerView.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRectF>

#include <functional>
#include <vector>

// Reads the frame numbers the fixtures draw (FrameMark) off what the player's view shows.
namespace FrameNumbers {

// The number in `image` where the picture covers `picture`; -1 when no number is there.
inline int read(const QImage& image, const QRectF& picture)
{
    if (image.isNull() || picture.isEmpty())
        return -1;
    const double scaleX = picture.width() / FrameMark::kWidth;
    const double scaleY = picture.height() / FrameMark::kHeight;
    const double y = picture.top() + (FrameMark::kTop + FrameMark::kBottom) / 2.0 * scaleY;
    int number = 0;
    for (int bit = 0; bit < FrameMark::kBits; ++bit) {
        const double x = picture.left() + (bit + 0.5) * FrameMark::kBlockWidth * scaleX;
        const QPoint at{ int(x), int(y) };
        if (!image.rect().contains(at))
            return -1;
        const int light = qGray(image.pixel(at));
        if (light > 170)
            number |= 1 << (FrameMark::kBits - 1 - bit);
        else if (light > 60)
            return -1; // neither block: not a frame of ours
    }
    return number;
}

// The number the view shows on screen now, from its painted pixels.
inline int onScreen(StreamPlayerView* view)
{
    const QImage pixels = view->grab().toImage();
    return read(pixels, view->pictureRect());
}

// Records the number of every frame the view paints, in order; optionally slows each paint.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(StreamPlayerView* view)
        : m_view(view)
    {
        view->installEventFilter(this);
    }

    std::vector<int> numbers;
    std::function<void()> beforePaint;
    // Called with the number of each frame painted (the same frame painted again included).
    std::function<void(int)> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint) {
            if (beforePaint)
                beforePaint();
            const QImage frame = m_view->currentImage();
            const int number = read(frame, QRectF(frame.rect()));
            if (number >= 0 && painted)
                painted(number);
            if (number >= 0 && (numbers.empty() || numbers.back() != number))
                numbers.push_back(number);
        }
        return false;
    }

private:
    StreamPlayerView* m_view;
};

} // namespace FrameNumbers
