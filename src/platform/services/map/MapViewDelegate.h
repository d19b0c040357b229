#pragma once

class AnnotationView;
class MapOverlay;
class MapView;
class OverlayView;
class PointAnnotation;

// What a map view asks of its delegate and tells it, always on the main thread. Every call has a
// default, so a delegate answers only what it cares about.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;

    // The view of a marker, as a rule one dequeued from the map view and set up; null lets the
    // map view show its stock red pin.
    virtual AnnotationView* viewForAnnotation(MapView* mapView, PointAnnotation* annotation) { return nullptr; }
    // The view of an overlay; null draws nothing for it.
    virtual OverlayView* viewForOverlay(MapView* mapView, MapOverlay* overlay) { return nullptr; }
    virtual void didSelectAnnotationView(MapView* mapView, AnnotationView* view) {}
    // The centre or the zoom changed.
    virtual void regionDidChange(MapView* mapView) {}
};
