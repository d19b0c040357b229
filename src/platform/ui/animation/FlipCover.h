#pragma once

#include "platform/ui/View.h"

#include <QPixmap>

// What a flip shows while it runs: the view's old face turning away and its new face turning in,
// drawn from pictures of both. It lies over the view and swallows every touch.
class FlipCover : public View
{
    Q_OBJECT
public:
    FlipCover(const QPixmap& before, const QPixmap& after, View* view);

    // 0 shows the old face flat, 0.5 both edge-on, 1 the new face flat.
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPixmap m_before;
    QPixmap m_after;
    qreal m_progress = 0;
};
