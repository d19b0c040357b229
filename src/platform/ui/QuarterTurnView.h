#pragma once

#include "platform/ui/View.h"

#include <QPointer>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

// A view showing one content view either upright or turned a quarter round clockwise inside its
// bounds, as a phone turns a video header to landscape without turning the device.
//
// Unlike a transformed View, the whole subtree turns: the content is a real widget tree hosted in
// a graphics scene, drawn turned and reached by touches mapped back through the turn, so a slider
// dragged along the long side of the screen follows the finger. The content is as large as the
// bounds upright and as large as the bounds transposed while turned; lay its subviews out in its
// own coordinates.
class QuarterTurnView : public View
{
    Q_OBJECT
public:
    explicit QuarterTurnView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QuarterTurnView() override;

    View* contentView() const { return m_content.data(); }

    bool isTurned() const { return m_turned; }
    void setTurned(bool turned);

    // Where a point of the content lies in this view, and back: what a touch goes through.
    QPointF mapFromContent(const QPointF& point) const;
    QPointF mapToContent(const QPointF& point) const;

protected:
    void layoutSubviews() override;

private:
    void placeContent();

    QGraphicsView* m_stage = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QPointer<View> m_content;
    bool m_turned = false;
};
