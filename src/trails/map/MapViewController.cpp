/*
 * Shows one place on a map with a draggable pin and a callout, and on request draws a driving
 * route to it from the stored own position. The controller is delegate of both the map and the
 * route search: viewWillAppear attaches it, and viewWillDisappear and the destructor detach it.
 * Each marker, callout and route line is built in the delegate callbacks. A route result replaces
 * every marker and overlay with start, step, way-point and end markers and a single polyline, then
 * fits the map to the line.
 */
#include "trails/map/MapViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/AnnotationView.h"
#include "platform/services/map/MapBundle.h"
#include "platform/services/map/PinAnnotationView.h"
#include "platform/services/map/Polyline.h"
#include "platform/services/map/PolylineView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/images/ImageRotation.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/map/RouteAnnotation.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace {
// Tag of the place's pin, through which the callout's close button finds it again.
constexpr int kPinTag = 301;
constexpr int kCalloutTag = 302;
constexpr double kOpeningZoomLevel = 20;
const QString kStartID = QStringLiteral("start_node");
const QString kStepID = QStringLiteral("route_node");
const QString kWayPointID = QStringLiteral("waypoint_node");
const QString kPinID = QStringLiteral("myAnnotation");
// The system's plain grey (50 % white).

// The stored own position, written by the start-up location fix; none while either half is missing.
std::optional<LocationCoordinate> storedPosition()
{
    const QString latitude = UserDefaults::standard().stringForKey(QStringLiteral("LATITUDE_KEY"));
    const QString longitude = UserDefaults::standard().stringForKey(QStringLiteral("LONGITUDE_KEY"));
    if (latitude.isNull() || longitude.isNull())
        return std::nullopt;
    return LocationCoordinate{ latitude.toDouble(), longitude.toDouble() };
}

// Map images are looked up by name in the map bundle, not in the app's image library.
QImage bundleImage(const QString& name) { return MapBundle::imageAtPath(MapBundle::pathForResource(name)); }
} // namespace

MapViewController::MapViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("MapViewController"));
}

MapViewController::~MapViewController()
{
    // Detaching both delegates keeps late map or search callbacks from reaching a destroyed
    // controller.
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
    if (m_routeSearch)
        m_routeSearch->setDelegate(nullptr);
}

void MapViewController::viewDidLoad()
{
    loadNavigationBar();
    auto* map = new MapView(view()->bounds(), view());
    m_mapView = map;
    // Zoom and centre are set before the first marker is added. The centre comes from m_latitude
    // and m_longitude, which must be set before the view loads.
    map->setZoomLevel(kOpeningZoomLevel);
    map->setDelegate(this);
    map->setCenterCoordinate({ m_latitude, m_longitude });
    // The map fills the page whatever size the page is given later.
    view()->installEventFilter(this);
    // Needs m_mapView, assigned above.
    addAnnotation();
}

void MapViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("地址")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

bool MapViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of this controller's own view move the map frame, and only after the view has
    // loaded and while the map exists.
    if (event->type() == QEvent::Resize && m_mapView && isViewLoaded() && watched == view())
        m_mapView->setFrame(view()->bounds());
    return ViewController::eventFilter(watched, event);
}

void MapViewController::viewWillAppear(bool animated)
{
    if (m_mapView) {
        m_mapView->setFrame(view()->bounds());
        // Re-attaches what viewWillDisappear detached, so returning to the page receives results
        // again.
        m_mapView->setDelegate(this);
    }
    if (m_routeSearch)
        m_routeSearch->setDelegate(this);
}

void MapViewController::viewWillDisappear(bool animated)
{
    // No result reaches the page once it is leaving.
    if (m_mapView) {
        m_mapView->viewWillDisappear();
        m_mapView->setDelegate(nullptr);
    }
    if (m_routeSearch)
        m_routeSearch->setDelegate(nullptr);
}

void MapViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MapViewController::addAnnotation()
{
    auto* place = new RouteAnnotation;
    place->setType(RouteAnnotation::End);
    place->setCoordinate({ m_latitude, m_longitude });
    // An End annotation, so the map asks for the purple pin with its callout.
    m_mapView->addAnnotation(place);
}

// ---- Markers ------------------------------------------------------------------------------------

AnnotationView* MapViewController::viewForAnnotation(MapView* mapView, PointAnnotation* annotation)
{
    if (auto* route = qobject_cast<RouteAnnotation*>(annotation))
        return getRouteAnnotationView(mapView, route);
    return nullptr;
}

AnnotationView* MapViewController::plainMarkerView(MapView* mapView, RouteAnnotation* annotation, const QString& identifier, const QString& iconName)
{
    // Views are reused per identifier, so starts, steps and way points each keep their own pool.
    // Only a newly made view gets the callout flag.
    AnnotationView* view = mapView->dequeueReusableAnnotationViewWithIdentifier(identifier);
    const bool reused = view != nullptr;
    if (!view) {
        view = new AnnotationView(annotation, identifier);
        view->setCanShowCallout(true);
    }
    view->setAnnotation(annotation);
    // A reused start marker keeps its picture; steps and way points turn theirs again.
    if (!reused || annotation->type() != RouteAnnotation::Start) {
        const QImage icon = bundleImage(iconName);
        // Steps and way points are rotated by their annotation's degree; the start icon is used as
        // it is.
        view->setImage(annotation->type() == RouteAnnotation::Start ? icon : ImageRotation::imageRotatedByDegrees(icon, annotation->degree()));
    }
    if (annotation->type() == RouteAnnotation::Start)
        view->setCenterOffset(QPointF(0, -view->frameHeight() / 2));
    return view;
}

AnnotationView* MapViewController::getRouteAnnotationView(MapView* mapView, RouteAnnotation* annotation)
{
    switch (annotation->type()) {
    case RouteAnnotation::Start:
        return plainMarkerView(mapView, annotation, kStartID, QStringLiteral("icon_nav_start"));
    case RouteAnnotation::Step:
        return plainMarkerView(mapView, annotation, kStepID, QStringLiteral("icon_direction"));
    case RouteAnnotation::WayPoint:
        return plainMarkerView(mapView, annotation, kWayPointID, QStringLiteral("icon_nav_waypoint"));
    case RouteAnnotation::End: {
        // The pin is made anew on every request and never dequeued, so it always carries a callout
        // built from the current title and address.
        auto* pin = new PinAnnotationView(annotation, kPinID);
        pin->setTag(kPinTag);
        pin->setPinColor(PinAnnotationView::PinColor::Purple);
        pin->setAnimatesDrop(true);
        pin->setDraggable(true);
        pin->setImage(ImageLibrary::named(QStringLiteral("mapAnnotation")));
        pin->setCenterOffset(QPointF(0, -pin->frameHeight() / 2));
        pin->setCanShowCallout(true);
        pin->setPaopaoView(nullptr);
        pin->setPaopaoView(makeCallout());
        return pin;
    }
    default:
        return nullptr;
    }
}

View* MapViewController::makeCallout()
{
    // Fixed at 320 by 130 points. The title sits at (10, 10), the close button 10 points to its
    // right at x 190, the address 20 points below the title at y 50, and the route button under
    // that at y 75 with the address's 200-point width.
    auto* content = new View(QRectF(0, 0, 320, 130));
    content->setObjectName(QStringLiteral("mapCallout"));
    content->setTag(kCalloutTag);
    auto* background = new ImageView(QRectF(0, 0, 320, 130), content);
    background->setImage(ImageLibrary::named(QStringLiteral("mapAnnotationView")));
    background->setUserInteractionEnabled(true);

    auto* title = new Label(QRectF(10, 10, 170, 20), content);
    title->setObjectName(QStringLiteral("calloutTitle"));
    // Title and address are copied in when the callout is built; later changes show only in a
    // callout built afterwards.
    title->setText(m_titleStr);
    title->setFontSize(17);
    title->setTextColor(Palette::kTextOnPicture);

    auto* close = new Button(QRectF(title->right() + 10, title->top(), 20, 20), content);
    close->setObjectName(QStringLiteral("calloutClose"));
    close->setBackgroundImage(ImageLibrary::named(QStringLiteral("annotationDisBtn")));
    close->onTouchUpInside(guardedCallback(this, [this](Button*) { dismissBtnClick(); }));

    auto* address = new Label(QRectF(title->left(), title->bottom() + 20, 200, 15), content);
    address->setObjectName(QStringLiteral("calloutAddress"));
    address->setText(m_addressStr);
    address->setFontSize(15);
    address->setTextColor(Palette::kHintText);

    auto* route = new Button(QRectF(address->left(), address->bottom() + 10, address->frameWidth(), 15), content);
    route->setObjectName(QStringLiteral("calloutRoute"));
    route->setTitle(QStringLiteral("行车路线"));
    route->setTitleColor(Palette::kHintText);
    route->setTitleFontSize(15);
    route->setContentHorizontalAlignment(Button::ContentAlignment::Left);
    route->onTouchUpInside(guardedCallback(this, [this](Button*) { getDrivingRoute(); }));
    return content;
}

void MapViewController::dismissBtnClick()
{
    // Found by tag anywhere under the page view; if no pin is found, nothing happens.
    if (auto* pin = qobject_cast<AnnotationView*>(view()->viewWithTag(kPinTag)))
        pin->setSelected(false);
}

OverlayView* MapViewController::viewForOverlay(MapView* mapView, MapOverlay* overlay)
{
    // Only polylines get a view: a 3-point line in the route colour.
    auto* line = qobject_cast<Polyline*>(overlay);
    if (!line)
        return nullptr;
    auto* lineView = new PolylineView(line);
    lineView->setFillColor(Palette::kRouteLine);
    lineView->setStrokeColor(Palette::kRouteLine);
    lineView->setLineWidth(3);
    return lineView;
}

// ---- The route ----------------------------------------------------------------------------------

void MapViewController::getDrivingRoute()
{
    const std::optional<LocationCoordinate> start = storedPosition();
    if (!start) {
        // A route from nowhere (0, 0) would cross half the world: say what is missing instead.
        MyTools::showTextHUDInView(view(), noPositionText());
        return;
    }
    // The previous search and its delegate link go before a new one starts, so only one search can
    // answer.
    delete m_routeSearch.data();
    m_routeSearch = new RouteSearch(this);
    m_routeSearch->setDelegate(this);
    DrivingRoutePlanOption option;
    option.from.location = *start;
    option.to.location = { m_latitude, m_longitude };
    // The log records only whether the search was sent; its result arrives later in
    // onGetDrivingRouteResult.
    if (m_routeSearch->drivingSearch(option))
        qInfo().noquote() << QStringLiteral("car检索发送成功");
    else
        qInfo().noquote() << QStringLiteral("car检索发送失败");
}

void MapViewController::onGetDrivingRouteResult(RouteSearch* search, const DrivingRouteResult& result, MapSearchError error)
{
    // A failed search keeps the map as it is, the place's pin included.
    if (error != MapSearchError::NoError || result.routes.isEmpty() || !m_mapView)
        return;
    // Everything on the map goes, the place's pin included, before the route's markers are added.
    m_mapView->removeAnnotations(m_mapView->annotations());
    m_mapView->removeOverlays(m_mapView->overlays());

    // Only the first route in the result is drawn.
    const DrivingRouteLine& line = result.routes.first();
    const qsizetype n = line.steps.size();
    QList<MapPoint> points;
    for (qsizetype i = 0; i < n; ++i) {
        const DrivingStep& step = line.steps.at(i);
        // The first step also adds the start marker at the route's starting location. A later step
        // that is the last one adds the end pin at the terminal. Every step, first and last
        // included, adds its own step marker.
        if (i == 0) {
            auto* start = new RouteAnnotation;
            start->setType(RouteAnnotation::Start);
            start->setCoordinate(line.starting.location);
            start->setTitle(QStringLiteral("我的位置"));
            m_mapView->addAnnotation(start);
        } else if (i == n - 1) {
            auto* end = new RouteAnnotation;
            end->setType(RouteAnnotation::End);
            end->setCoordinate(line.terminal.location);
            m_mapView->addAnnotation(end);
        }
        auto* marker = new RouteAnnotation;
        marker->setType(RouteAnnotation::Step);
        marker->setCoordinate(step.entrance);
        marker->setTitle(step.entranceInstruction);
        // Turns the step's direction into the marker's rotation: direction 3 gives 90 degrees.
        marker->setDegree(step.direction * 30);
        m_mapView->addAnnotation(marker);
        // Step points are joined in step order into the single route line.
        points << step.points;
    }
    // Way points are optional in the result; each becomes a marker titled with its name.
    if (line.wayPoints) {
        for (const WayPoint& way : *line.wayPoints) {
            auto* marker = new RouteAnnotation;
            marker->setType(RouteAnnotation::WayPoint);
            marker->setCoordinate(way.location);
            marker->setTitle(way.name);
            m_mapView->addAnnotation(marker);
        }
    }
    auto* polyline = Polyline::polylineWithPoints(points.constData(), int(points.size()));
    m_mapView->addOverlay(polyline);
    mapViewFitPolyLine(polyline);
}

void MapViewController::mapViewFitPolyLine(Polyline* polyline)
{
    if (!polyline || polyline->pointCount() == 0 || !m_mapView)
        return;
    // Starts the bounds at the first point, then widens them over every point.
    double left = polyline->points().first().x, right = left;
    double top = polyline->points().first().y, bottom = top;
    for (const MapPoint& p : polyline->points()) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    m_mapView->setVisibleMapRect(MapRect{ { left, bottom }, { right - left, top - bottom } });
    // Lowering the zoom level by 0.3 after fitting widens the view a little around the line.
    m_mapView->setZoomLevel(m_mapView->zoomLevel() - 0.3);
}
