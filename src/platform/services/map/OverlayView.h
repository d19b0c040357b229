#pragma once

#include <QObject>
#include <QPointer>
#include <QTransform>

#include "platform/services/map/MapOverlay.h"
class QPainter;

// How an overlay is drawn. The map view owns the overlay views its delegate hands it and draws
// each under the markers, with a transform from map units to the view's points.
class OverlayView : public QObject
{
    Q_OBJECT
public:
    explicit OverlayView(MapOverlay* overlay, QObject* parent = nullptr);

    MapOverlay* overlay() const { return m_overlay.data(); }
    virtual void draw(QPainter& painter, const QTransform& mapToView) const = 0;

private:
    QPointer<MapOverlay> m_overlay;
};
