#pragma once

#include "platform/services/map/MapGeometry.h"

#include <QObject>

// Something drawn on the map's plane under the markers (a polyline, as a rule). The map view that
// it is added to owns it.
class MapOverlay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The part of the plane it covers.
    virtual MapRect boundingMapRect() const = 0;
};
