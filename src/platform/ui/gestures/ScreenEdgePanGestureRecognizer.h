#pragma once

#include "platform/ui/gestures/PanGestureRecognizer.h"

// A pan that starts at the left edge of its view: touches going down further in fail at once.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer
{
    Q_OBJECT
public:
    explicit ScreenEdgePanGestureRecognizer(std::function<void(ScreenEdgePanGestureRecognizer*)> action = {}, QObject* parent = nullptr);

    qreal edgeWidth() const { return m_edgeWidth; }
    void setEdgeWidth(qreal points) { m_edgeWidth = points; }

    static constexpr qreal kDefaultEdgeWidth = 20;

protected:
    bool acceptsStart(const QPointF& position) const override;

private:
    qreal m_edgeWidth = kDefaultEdgeWidth;
};
