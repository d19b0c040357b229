#pragma once

#include "platform/services/map/MapView.h"
#include "platform/services/map/MapViewDelegate.h"
#include "platform/services/map/RouteSearch.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class AnnotationView;
class Polyline;
class RouteAnnotation;
class View;

// The map page of one place: a purple pin at the place whose callout names it and offers the
// driving route from the user's last stored position. The route replaces the pin with markers for
// the start, the end, every step (an arrow turned along the road) and every way point, and a red
// line the map is fitted to. Openers set the title, the address and the coordinate and push it.
class MapViewController : public ViewController, public MapViewDelegate, public RouteSearchDelegate
{
    Q_OBJECT
public:
    explicit MapViewController(QObject* parent = nullptr);
    ~MapViewController() override;

    // The callout's title.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }
    // The callout's address line.
    QString addressStr() const { return m_addressStr; }
    void setAddressStr(const QString& addressStr) { m_addressStr = addressStr; }
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }

    MapView* mapView() const { return m_mapView.data(); }
    RouteSearch* routeSearch() const { return m_routeSearch.data(); }

    // ---- Actions -------------------------------------------------------------------------------
    // Closes the pin's callout; the pin stays.
    void dismissBtnClick();
    // Searches the driving route from the stored own position; without one the user is told and
    // nothing is searched.
    void getDrivingRoute();
    // Fits the visible region to the line, a little zoomed out; a line without points changes
    // nothing.
    void mapViewFitPolyLine(Polyline* polyline);

    // ---- The map service -----------------------------------------------------------------------
    AnnotationView* viewForAnnotation(MapView* mapView, PointAnnotation* annotation) override;
    OverlayView* viewForOverlay(MapView* mapView, MapOverlay* overlay) override;
    void onGetDrivingRouteResult(RouteSearch* search, const DrivingRouteResult& result, MapSearchError error) override;
    AnnotationView* getRouteAnnotationView(MapView* mapView, RouteAnnotation* annotation);

    static QString noPositionText() { return QStringLiteral("还没有定位到你的位置，暂时无法规划路线"); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadNavigationBar();
    void addAnnotation();
    void backButtonClick();
    View* makeCallout();
    AnnotationView* plainMarkerView(MapView* mapView, RouteAnnotation* annotation, const QString& identifier, const QString& iconName);

    QString m_titleStr;
    QString m_addressStr;
    double m_latitude = 0;
    double m_longitude = 0;
    QPointer<MapView> m_mapView;
    QPointer<RouteSearch> m_routeSearch;
};
