// The base map file as the map view reads it (BaseMap::fromData): a damaged or hostile file gives
// no map, never a crash, and a map read from it holds only lines of two points or more, each
// inside the projection's world.
//
// Input: the file's bytes.
#include "platform/services/map/BaseMap.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const std::optional<BaseMap> map = BaseMap::fromData(input.all());
    if (!map)
        return 0;
    // Longitudes run to a full turn either way of the date line; latitudes stay in the world. The
    // latitude clamp projects a hair past the world's edge in floating point: one map unit of slack.
    const double world = MapProjection::kWorldSize;
    const double slack = 1;
    for (const BaseMap::Line& line : map->lines()) {
        if (line.points.size() < 2)
            FuzzSupport::fail("a base map line has fewer than two points");
        for (const QPointF& p : line.points) {
            if (p.x() < -world - slack || p.x() > 2 * world + slack || p.y() < -slack || p.y() > world + slack)
                FuzzSupport::fail("a base map point lies outside the world");
        }
    }
    return 0;
}
