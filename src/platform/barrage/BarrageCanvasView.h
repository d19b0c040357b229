#pragma once

#include "platform/ui/View.h"
#include "platform/ui/widgets/EdgeInsets.h"

#include <QPointer>
#include <functional>

// The view of a barrage canvas: transparent, taking no touches (a tap reaches what lies beneath
// it), covering its superview less the canvas margins and following the superview's size. It
// paints what its painter draws, in one paint event for all sprites.
class BarrageCanvasView : public View
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter, const QRect& exposed)>;

    explicit BarrageCanvasView(QWidget* parent = nullptr);

    EdgeInsets margins() const { return m_margins; }
    void setMargins(const EdgeInsets& margins);
    void setPainter(Painter painter) { m_painter = std::move(painter); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchSuperview();
    void fitSuperview();

    EdgeInsets m_margins;
    QPointer<QWidget> m_watched;
    Painter m_painter;
};
