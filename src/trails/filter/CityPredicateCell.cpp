/*
 * Builds a filter entry half the screen wide whose one label shows either a province's name or a
 * city's name. Each setter only replaces that label's text.
 */
#include "trails/filter/CityPredicateCell.h"

#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

CityPredicateCell::CityPredicateCell(const QString& reuseIdentifier, QWidget* parent)
    : FilterEntryCell(Screen::width() / 2, reuseIdentifier, parent)
{
    cityPreLab()->setObjectName(QStringLiteral("cityPreLab"));
}

void CityPredicateCell::setValueForProvincePredicateCell(const AreaProvinceModel& model) { cityPreLab()->setText(model.provinceName); }

void CityPredicateCell::setValueForCityPredicateCell(const AreaCityModel& model) { cityPreLab()->setText(model.cityName); }
