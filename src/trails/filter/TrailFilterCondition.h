#pragma once

#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"

#include <QString>

#include <optional>

// One choice made in the filter panel: the only condition in force over the trail list from now
// on. Everything left empty is no filter.
struct TrailFilterCondition
{
    // The list's header text; none names every trail ("全部").
    std::optional<QString> name;
    QString typeID;
    QString dateID;
    // The area as chosen: the panel's own "全部" and "热门" entries included.
    std::optional<AreaProvinceModel> province;
    std::optional<AreaCityModel> city;
    // Whether the list asks with the loading HUD up: every choice but "全部".
    bool withHud = true;
};
