#pragma once

#include <QJsonValue>
#include <QString>

// One entry of the city list: the name shown and returned, and the section it belongs to (the
// text "热门城市" for the hot cities, otherwise a short heading such as an initial letter).
struct CityModel
{
    QString cityTag;
    QString cityName;

    // Anything but an object gives an entry with neither field.
    static CityModel instanceFromDict(const QJsonValue& value);
};
