#pragma once

#include "platform/services/map/OverlayView.h"

#include <QColor>

class Polyline;

// A polyline drawn as a stroke of its colour and width, in screen points whatever the zoom.
class PolylineView : public OverlayView
{
    Q_OBJECT
public:
    explicit PolylineView(Polyline* polyline, QObject* parent = nullptr);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color) { m_strokeColor = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }

    void draw(QPainter& painter, const QTransform& mapToView) const override;

private:
    QColor m_fillColor = Qt::transparent;
    QColor m_strokeColor = Qt::black;
    double m_lineWidth = 1;
};
