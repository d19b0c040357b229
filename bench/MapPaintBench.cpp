// Painting the map page at the zoom of a city, with the base map and a driving route of 200 steps
// (201 markers and a line of 2,001 points), against painting a plain view of the same size in the
// same run. One iteration paints the whole page into an image, as a frame of the screen would.
#include "platform/services/map/MapFixtures.h"
#include "platform/services/map/MapView.h"
#include "platform/ui/View.h"
#include "trails/map/MapViewController.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 603; // the page under the navigation bar
constexpr double kCityZoom = 11;
const LocationCoordinate kShanghai{ 31.2304, 121.4737 };

// A winding road of 200 legs across the city, about 40 km from end to end.
DrivingRouteResult cityRoute()
{
    QList<LocationCoordinate> road;
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        road << LocationCoordinate{ kShanghai.latitude - 0.15 + 0.3 * t + 0.01 * std::sin(t * 40),
            kShanghai.longitude - 0.2 + 0.4 * t + 0.01 * std::cos(t * 33) };
    }
    return DrivingRouteResult{ { MapFixtures::routeAlong(road) } };
}

void paint(QWidget* widget, QImage& frame)
{
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    widget->render(&painter);
}

// state.range(0): 1 with the base map, 0 without (the route alone).
void BM_MapPageCityWithRoute(benchmark::State& state)
{
    MapViewController page;
    page.setLatitude(kShanghai.latitude);
    page.setLongitude(kShanghai.longitude);
    page.view()->setFrame(QRectF(0, 0, kWidth, kHeight));
    page.onGetDrivingRouteResult(nullptr, cityRoute(), MapSearchError::NoError);
    MapView* map = page.mapView();
    map->setFrame(QRectF(0, 0, kWidth, kHeight));
    map->setCenterCoordinate(kShanghai);
    map->setZoomLevel(kCityZoom);
    map->setShowsBaseMap(state.range(0) != 0);
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(page.view(), frame);
    state.counters["markers"] = double(map->annotations().size());
}

// The base map alone at the same zoom: the map view without markers or route.
void BM_MapViewCityBaseMapOnly(benchmark::State& state)
{
    MapView map(QRectF(0, 0, kWidth, kHeight));
    map.setCenterCoordinate(kShanghai);
    map.setZoomLevel(kCityZoom);
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(&map, frame);
}

void BM_EmptyViewSameSize(benchmark::State& state)
{
    View view(QRectF(0, 0, kWidth, kHeight));
    view.setBackgroundColor(MapView::groundColor());
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paint(&view, frame);
}

} // namespace

BENCHMARK(BM_MapPageCityWithRoute)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapViewCityBaseMapOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyViewSameSize)->Unit(benchmark::kMicrosecond);
