#pragma once

#include "platform/services/map/MapGeometry.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QHash>
#include <QList>
#include <QPointer>

class AnnotationView;
class BaseMap;
class MapOverlay;
#include "platform/services/map/MapViewDelegate.h"
class OverlayView;
class PointAnnotation;

// The map: the base map's coastlines, borders and rivers on the ground colour, the overlays the
// delegate draws (polylines) and the markers on top, around a centre coordinate at a zoom level.
// A drag moves the map, the wheel zooms, a tap on a marker opens its callout and a tap beside
// closes it. The map view owns the markers and overlays added to it.
class MapView : public View
{
    Q_OBJECT
public:
    explicit MapView(const QRectF& frame, QWidget* parent = nullptr);
    ~MapView() override;

    MapViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MapViewDelegate* delegate) { m_delegate.reset(delegate); }

    // Between MapProjection::kMinZoomLevel and kMaxZoomLevel; fractions allowed.
    double zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(double zoomLevel);
    LocationCoordinate centerCoordinate() const;
    void setCenterCoordinate(const LocationCoordinate& coordinate);
    MapPoint centerPoint() const { return m_center; }

    // The part of the plane on screen. Setting it centres the map on the rectangle and zooms so
    // that all of it shows (a negative height counts as its size northwards).
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect);

    // ---- Markers -------------------------------------------------------------------------------
    void addAnnotation(PointAnnotation* annotation);
    void addAnnotations(const QList<PointAnnotation*>& annotations);
    void removeAnnotation(PointAnnotation* annotation);
    void removeAnnotations(const QList<PointAnnotation*>& annotations);
    QList<PointAnnotation*> annotations() const;
    AnnotationView* viewForAnnotation(PointAnnotation* annotation) const;
    // A marker view put aside when its marker went, or null.
    AnnotationView* dequeueReusableAnnotationViewWithIdentifier(const QString& identifier);
    void selectAnnotation(PointAnnotation* annotation, bool animated);
    void deselectAnnotation(PointAnnotation* annotation, bool animated);

    // ---- Overlays ------------------------------------------------------------------------------
    void addOverlay(MapOverlay* overlay);
    void removeOverlay(MapOverlay* overlay);
    void removeOverlays(const QList<MapOverlay*>& overlays);
    QList<MapOverlay*> overlays() const;
    OverlayView* viewForOverlay(MapOverlay* overlay) const;

    // The screen is about to go: the map lets go of its callouts and stops its motion.
    void viewWillDisappear();

    // Points of the view for a coordinate or a point of the plane, and back.
    QPointF convertCoordinate(const LocationCoordinate& coordinate) const;
    QPointF convertMapPoint(const MapPoint& point) const;
    MapPoint mapPointForViewPoint(const QPointF& point) const;
    QTransform mapToViewTransform() const;

    // Whether the coastlines, borders and rivers are drawn (on by default).
    bool showsBaseMap() const { return m_showsBaseMap; }
    void setShowsBaseMap(bool shows);

    static QColor groundColor() { return QColor(242, 239, 233); }

protected:
    void drawContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showViewFor(PointAnnotation* annotation);
    void placeAnnotationView(AnnotationView* view);
    QRectF frameForAnnotationView(AnnotationView* view) const;
    void placeAllAnnotationViews();
    void recycle(AnnotationView* view);
    void annotationViewTapped(AnnotationView* view);
    void regionChanged();

    DelegatePointer<MapViewDelegate> m_delegate;
    MapPoint m_center;
    double m_zoomLevel = 12;
    bool m_showsBaseMap = true;
    QList<QPointer<PointAnnotation>> m_annotations;
    QHash<PointAnnotation*, QPointer<AnnotationView>> m_annotationViews;
    QList<QPointer<AnnotationView>> m_reusable;
    QList<QPointer<MapOverlay>> m_overlays;
    QHash<MapOverlay*, QPointer<OverlayView>> m_overlayViews;
    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_pressAt;
    MapPoint m_pressCenter;
};
