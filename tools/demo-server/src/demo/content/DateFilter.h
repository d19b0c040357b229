// One entry of the trail date filter: a window of days relative to today; an open end has no
// bound ("往期回顾" is every day before today).
#pragma once

#include <QString>

#include <optional>

struct DateFilter
{
    QString id;
    QString name;
    std::optional<int> fromDay;
    std::optional<int> toDay;

    bool contains(int day) const { return (!fromDay || day >= *fromDay) && (!toDay || day <= *toDay); }
};
