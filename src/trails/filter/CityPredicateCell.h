#pragma once

#include "trails/filter/FilterEntryCell.h"
#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"

// An entry of the province or the city column of the area drop-down, half the screen wide.
class CityPredicateCell : public FilterEntryCell
{
    Q_OBJECT
public:
    explicit CityPredicateCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setValueForProvincePredicateCell(const AreaProvinceModel& model);
    void setValueForCityPredicateCell(const AreaCityModel& model);

    Label* cityPreLab() const { return entryLabel(); }
};
