// A province of the trail area filter with its cities, by administrative code ("440000").
#pragma once

#include "demo/content/AreaCity.h"

#include <QList>
#include <QString>

struct AreaProvince
{
    QString id;
    QString code;
    QString name;
    QList<AreaCity> cities;
};
