#pragma once

#include "account/city/CityModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// The city list cut into sections by tag: the hot cities first, then the other tags in the order
// they first appear in the reply; each section keeps its cities in reply order. A city listed
// under two tags shows in both. An entry without a name or a tag is left out.
struct CitySections
{
    static inline const QString kHotCities = QStringLiteral("热门城市");

    QStringList sectionTitleArr;
    QList<QStringList> cityArray;
    // Every city of the reply, in reply order: what the search runs over.
    QStringList allCityArray;

    static CitySections fromReply(const QJsonArray& datastr);
    static CitySections fromRecords(const QList<CityModel>& cities);

    // The side index: the tags, the first cut to its first character ("热门城市" shows "热").
    QStringList indexTitles() const;
    // The names containing the text (case-sensitive), in reply order.
    QStringList search(const QString& text) const;
};

// A city name from the map service as the list names it: a special administrative region keeps
// its first two characters, any other name loses its last character (its "市"); empty stays empty.
QString judgeAreaWithName(const QString& name);
