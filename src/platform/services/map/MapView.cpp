/*
 * Draws the map around a centre point of the Mercator plane at a zoom level, with one transform
 * turning map units into view points for the base map, the overlays and the markers alike. Every
 * change of centre or zoom goes through regionChanged, which places the marker views again,
 * repaints and tells the delegate. Marker views come from the delegate, or from a pool of views
 * put aside when their markers were removed, or are made as stock pins. Presses pan the map and
 * wheel turns zoom it.
 */
#include "platform/services/map/MapView.h"

#include "platform/services/map/AnnotationView.h"
#include "platform/services/map/BaseMap.h"
#include "platform/services/map/MapOverlay.h"
#include "platform/services/map/MapViewDelegate.h"
#include "platform/services/map/OverlayView.h"
#include "platform/services/map/PinAnnotationView.h"
#include "platform/services/map/PointAnnotation.h"
#include "platform/ui/animation/Animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// A press that moves less than this is a tap.
constexpr double kTapSlop = 6;
// The reuse identifier of stock pins, so a recycled stock pin is dequeued before a new one is
// made.
const QString kStockPinID = QStringLiteral("stockPin");
} // namespace

MapView::MapView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    setObjectName(QStringLiteral("MapView"));
    setDrawsContent(true);
    setClipsToBounds(true);
    setBackgroundColor(groundColor());
    // Starts at a fixed coordinate at zoom 12, the default of m_zoomLevel.
    m_center = MapProjection::pointForCoordinate({ 39.915, 116.404 });
}

MapView::~MapView()
{
    // Views go before the markers they show.
    for (const QPointer<AnnotationView>& view : std::as_const(m_annotationViews))
        delete view.data();
    // The pool holds hidden views with no marker; an entry already destroyed reads as null, and
    // deleting null does nothing.
    for (const QPointer<AnnotationView>& view : std::as_const(m_reusable))
        delete view.data();
}

// ---- Region -------------------------------------------------------------------------------------

void MapView::setZoomLevel(double zoomLevel)
{
    // Kept within 3 to 21, so 25 becomes 21.
    m_zoomLevel = std::clamp(zoomLevel, MapProjection::kMinZoomLevel, MapProjection::kMaxZoomLevel);
    regionChanged();
}

LocationCoordinate MapView::centerCoordinate() const { return MapProjection::coordinateForPoint(m_center); }

void MapView::setCenterCoordinate(const LocationCoordinate& coordinate)
{
    m_center = MapProjection::pointForCoordinate(coordinate);
    regionChanged();
}

// Centred on m_center; for example, a 400 by 800 point frame at zoom 12 spans 102400 by 204800
// units.
MapRect MapView::visibleMapRect() const
{
    const double units = MapProjection::unitsPerPoint(m_zoomLevel);
    const double w = frameWidth() * units;
    const double h = frameHeight() * units;
    return MapRect{ { m_center.x - w / 2, m_center.y - h / 2 }, { w, h } };
}

void MapView::setVisibleMapRect(const MapRect& rect)
{
    const QRectF r = rect.normalized();
    m_center = MapPoint{ r.center().x(), r.center().y() };
    // Each side gives the zoom at which it just fits; the smaller zoom fits both. An empty
    // rectangle gives zoom 21.
    const double across = MapProjection::zoomLevelForUnits(r.width(), frameWidth());
    const double down = MapProjection::zoomLevelForUnits(r.height(), frameHeight());
    m_zoomLevel = std::clamp(std::min(across, down), MapProjection::kMinZoomLevel, MapProjection::kMaxZoomLevel);
    regionChanged();
}

QTransform MapView::mapToViewTransform() const
{
    const double scale = 1.0 / MapProjection::unitsPerPoint(m_zoomLevel);
    // Qt applies the last translate first, so a map point p becomes (p - centre) * scale + half
    // the frame, and the centre lands in the middle of the view.
    QTransform t;
    t.translate(frameWidth() / 2, frameHeight() / 2);
    t.scale(scale, scale);
    t.translate(-m_center.x, -m_center.y);
    return t;
}

QPointF MapView::convertMapPoint(const MapPoint& point) const { return mapToViewTransform().map(QPointF(point.x, point.y)); }

QPointF MapView::convertCoordinate(const LocationCoordinate& coordinate) const
{
    return convertMapPoint(MapProjection::pointForCoordinate(coordinate));
}

MapPoint MapView::mapPointForViewPoint(const QPointF& point) const
{
    // The scale is never zero, because unitsPerPoint is a power of two, so the transform can be
    // inverted.
    const QPointF p = mapToViewTransform().inverted().map(point);
    return MapPoint{ p.x(), p.y() };
}

void MapView::regionChanged()
{
    // Markers are placed before the repaint and before the delegate hears, so a delegate reading
    // marker frames sees them up to date.
    placeAllAnnotationViews();
    update();
    if (MapViewDelegate* target = m_delegate.get())
        target->regionDidChange(this);
}

void MapView::setShowsBaseMap(bool shows)
{
    m_showsBaseMap = shows;
    update();
}

// ---- Markers ------------------------------------------------------------------------------------

void MapView::addAnnotation(PointAnnotation* annotation)
{
    // A marker that already has a view is ignored, so adding it twice shows it once.
    if (!annotation || m_annotationViews.contains(annotation))
        return;
    annotation->setParent(this);
    m_annotations << annotation;
    showViewFor(annotation);
}

void MapView::addAnnotations(const QList<PointAnnotation*>& annotations)
{
    for (PointAnnotation* annotation : annotations)
        addAnnotation(annotation);
}

void MapView::showViewFor(PointAnnotation* annotation)
{
    // The delegate is asked first, then a pooled stock pin is tried, and only then is a new stock
    // pin made.
    AnnotationView* view = nullptr;
    if (MapViewDelegate* target = m_delegate.get())
        view = target->viewForAnnotation(this, annotation);
    if (!view) {
        view = dequeueReusableAnnotationViewWithIdentifier(kStockPinID);
        if (!view)
            view = new PinAnnotationView(annotation, kStockPinID);
    }
    view->setAnnotation(annotation);
    // A view the delegate returns straight from the pool without dequeuing it is taken out here,
    // so it is not handed out twice.
    m_reusable.removeAll(view);
    m_annotationViews.insert(annotation, view);
    if (view->parentWidget() != this)
        view->setParent(this);
    // A reused view comes back here: member functions, so that each connection is made once.
    connect(view, &AnnotationView::tapped, this, &MapView::annotationViewTapped, Qt::UniqueConnection);
    connect(view, &AnnotationView::geometryNeedsUpdate, this, &MapView::placeAnnotationView, Qt::UniqueConnection);
    // Every shown view starts closed, even when it comes from the pool.
    view->setSelected(false);
    view->show();
    view->raise();
    placeAnnotationView(view);
    auto* pin = qobject_cast<PinAnnotationView*>(view);
    if (pin && pin->animatesDrop()) {
        // The pin falls from above the top of the map onto its place.
        const QRectF landed = pin->frame();
        // Moves the pin up by its landed bottom, so its bottom edge starts at the top of the view;
        // a pin landing with its bottom at y 300 starts 300 points higher.
        pin->setFrame(landed.translated(0, -landed.bottom()));
        // Where it lands is worked out again at the end: the map may have moved or been sized
        // while it fell.
        const QPointer<MapView> map(this);
        const QPointer<AnnotationView> dropped(pin);
        Animation::animateFrame(pin, landed, PinAnnotationView::kDropSeconds, Animation::Curve::EaseIn, [map, dropped](bool) {
            // The guards skip the landing fix when the map or the pin is gone, or when the pin was
            // recycled while it fell and has no marker.
            if (map && dropped && dropped->annotation()) {
                dropped->setFrame(map->frameForAnnotationView(dropped));
                dropped->updateCallout();
            }
        });
    }
}

void MapView::removeAnnotation(PointAnnotation* annotation)
{
    if (!annotation)
        return;
    m_annotations.removeAll(annotation);
    // The view is recycled rather than deleted, and the marker is destroyed later, not at once.
    if (QPointer<AnnotationView> view = m_annotationViews.take(annotation))
        recycle(view);
    annotation->deleteLater();
}

void MapView::removeAnnotations(const QList<PointAnnotation*>& annotations)
{
    for (PointAnnotation* annotation : annotations)
        removeAnnotation(annotation);
}

void MapView::recycle(AnnotationView* view)
{
    view->setSelected(false);
    view->hide();
    view->setAnnotation(nullptr);
    // The view stays a child of the map, hidden and with no marker, until it is dequeued or the
    // map is destroyed.
    m_reusable << view;
}

QList<PointAnnotation*> MapView::annotations() const
{
    QList<PointAnnotation*> list;
    // Markers destroyed elsewhere read as null through QPointer and are left out.
    for (const QPointer<PointAnnotation>& annotation : m_annotations) {
        if (annotation)
            list << annotation.data();
    }
    return list;
}

AnnotationView* MapView::viewForAnnotation(PointAnnotation* annotation) const { return m_annotationViews.value(annotation).data(); }

AnnotationView* MapView::dequeueReusableAnnotationViewWithIdentifier(const QString& identifier)
{
    for (qsizetype i = 0; i < m_reusable.size(); ++i) {
        AnnotationView* view = m_reusable.at(i);
        if (view && view->reuseIdentifier() == identifier) {
            // The first view with the identifier is taken from the pool, so each pooled view is
            // handed out once.
            m_reusable.removeAt(i);
            return view;
        }
    }
    return nullptr;
}

void MapView::placeAnnotationView(AnnotationView* view)
{
    if (!view || !view->annotation())
        return;
    // A pin that is still falling keeps its animated frame; its callout is still updated.
    if (!Animation::isAnimating(view))
        view->setFrame(frameForAnnotationView(view));
    view->updateCallout();
}

QRectF MapView::frameForAnnotationView(AnnotationView* view) const
{
    const QPointF at = convertCoordinate(view->annotation()->coordinate()) + view->centerOffset();
    const QSizeF size = view->frameSizeF();
    // Centres the view's frame on the marker's point; a point of (200, 300) with an offset of (0,
    // -20) and a size of 30 by 40 gives (185, 260, 30, 40).
    return QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
}

void MapView::placeAllAnnotationViews()
{
    for (const QPointer<AnnotationView>& view : std::as_const(m_annotationViews))
        placeAnnotationView(view);
}

void MapView::annotationViewTapped(AnnotationView* view)
{
    if (!view || !view->annotation())
        return;
    selectAnnotation(view->annotation(), true);
}

void MapView::selectAnnotation(PointAnnotation* annotation, bool animated)
{
    for (auto it = m_annotationViews.cbegin(); it != m_annotationViews.cend(); ++it) {
        // Only the tapped marker stays selected, so at most one callout is open.
        if (it.value())
            it.value()->setSelected(it.key() == annotation);
    }
    if (AnnotationView* view = viewForAnnotation(annotation)) {
        // The delegate hears only when the marker has a view on this map.
        if (MapViewDelegate* target = m_delegate.get())
            target->didSelectAnnotationView(this, view);
    }
}

void MapView::deselectAnnotation(PointAnnotation* annotation, bool animated)
{
    if (AnnotationView* view = viewForAnnotation(annotation))
        view->setSelected(false);
}

// ---- Overlays -----------------------------------------------------------------------------------

void MapView::addOverlay(MapOverlay* overlay)
{
    if (!overlay || m_overlayViews.contains(overlay))
        return;
    overlay->setParent(this);
    m_overlays << overlay;
    OverlayView* view = nullptr;
    if (MapViewDelegate* target = m_delegate.get())
        view = target->viewForOverlay(this, overlay);
    if (view)
        view->setParent(this);
    // A null view is stored too, so the overlay still counts as added and is not added twice.
    m_overlayViews.insert(overlay, view);
    update();
}

void MapView::removeOverlay(MapOverlay* overlay)
{
    if (!overlay)
        return;
    m_overlays.removeAll(overlay);
    if (QPointer<OverlayView> view = m_overlayViews.take(overlay))
        view->deleteLater();
    overlay->deleteLater();
    update();
}

void MapView::removeOverlays(const QList<MapOverlay*>& overlays)
{
    for (MapOverlay* overlay : overlays)
        removeOverlay(overlay);
}

QList<MapOverlay*> MapView::overlays() const
{
    QList<MapOverlay*> list;
    for (const QPointer<MapOverlay>& overlay : m_overlays) {
        if (overlay)
            list << overlay.data();
    }
    return list;
}

OverlayView* MapView::viewForOverlay(MapOverlay* overlay) const { return m_overlayViews.value(overlay).data(); }

void MapView::viewWillDisappear()
{
    for (const QPointer<AnnotationView>& view : std::as_const(m_annotationViews)) {
        if (view)
            view->setSelected(false);
    }
    m_pressed = false;
}

// ---- Drawing and touches ------------------------------------------------------------------------

void MapView::drawContent(QPainter& painter)
{
    const QTransform toView = mapToViewTransform();
    // Drawn first, under everything; overlays follow in the order they were added, and marker
    // views, being child widgets, paint on top.
    if (m_showsBaseMap)
        BaseMap::shared().draw(painter, visibleMapRect().normalized(), toView, MapProjection::unitsPerPoint(m_zoomLevel));
    for (const QPointer<MapOverlay>& overlay : std::as_const(m_overlays)) {
        if (OverlayView* view = m_overlayViews.value(overlay.data()))
            view->draw(painter, toView);
    }
}

void MapView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // The view's centre moves with its size, so the marker frames are worked out again.
    placeAllAnnotationViews();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_dragged = false;
    m_pressAt = event->position();
    // The centre at the press is kept, so each move pans from it by the whole distance since the
    // press and errors do not add up.
    m_pressCenter = m_center;
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressAt;
    // Only the first 6 points of movement are held back; once a drag starts, it follows every
    // move.
    if (!m_dragged && std::hypot(moved.x(), moved.y()) < kTapSlop)
        return;
    m_dragged = true;
    const double units = MapProjection::unitsPerPoint(m_zoomLevel);
    // The map follows the pointer: at zoom 12, moving 10 points right moves the centre 2560 units
    // west.
    m_center = MapPoint{ m_pressCenter.x - moved.x() * units, m_pressCenter.y - moved.y() * units };
    regionChanged();
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap beside the markers closes the open callout.
    if (m_pressed && !m_dragged) {
        for (const QPointer<AnnotationView>& view : std::as_const(m_annotationViews)) {
            if (view)
                view->setSelected(false);
        }
    }
    m_pressed = false;
    event->accept();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120, and each notch zooms by half a level; setZoomLevel keeps the result
    // within its range.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        setZoomLevel(m_zoomLevel + steps * 0.5);
    event->accept();
}
