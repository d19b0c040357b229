#pragma once

#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;
class QSvgRenderer;

// One of the application's scalable drawings, painted afresh wherever it is asked to instead of
// held as pixels. A picture made for a whole screen that stays on screen (the login screen's
// background, the launch image) is a screenful of pixels, 1 MB at our size, for as long as it
// shows, and filling those pixels before the first frame touches every one of its pages; painted
// straight into the window it costs neither. Copies share one parsed drawing.
class Drawing
{
public:
    Drawing() = default;
    // `covers`: the drawing keeps its own proportions and covers the rectangle it is painted in,
    // centred, the overflow cut off (else it is stretched to the rectangle).
    Drawing(std::shared_ptr<QSvgRenderer> renderer, const QSizeF& size, bool covers);

    bool isNull() const { return !m_renderer; }
    // Its size in points: the size its picture name gives, or the drawing's own.
    QSizeF size() const { return m_size; }
    bool covers() const { return m_covers; }

    void paint(QPainter& painter, const QRectF& target) const;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QSizeF m_size;
    bool m_covers = false;
};
