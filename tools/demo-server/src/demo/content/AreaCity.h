// A city of the trail area filter; its id is its administrative code ("440100").
#pragma once

#include <QString>

struct AreaCity
{
    QString id;
    QString name;
    QString provinceId;
    QString provinceCode;
    QString provinceName;
};
