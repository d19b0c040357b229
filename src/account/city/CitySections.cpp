#include "account/city/CitySections.h"

#include "account/city/CityModel.h"

CitySections CitySections::fromReply(const QJsonArray& datastr)
{
    CitySections sections;
    QList<CityModel> entries;
    for (const QJsonValue& value : datastr) {
        const CityModel city = CityModel::instanceFromDict(value);
        if (city.cityName.isEmpty() || city.cityTag.isEmpty())
            continue;
        entries << city;
        sections.allCityArray << city.cityName;
        if (!sections.sectionTitleArr.contains(city.cityTag))
            sections.sectionTitleArr << city.cityTag;
    }
    if (const qsizetype hot = sections.sectionTitleArr.indexOf(kHotCities); hot > 0)
        sections.sectionTitleArr.move(hot, 0);
    for (const QString& tag : sections.sectionTitleArr) {
        QStringList names;
        for (const CityModel& city : entries) {
            if (city.cityTag == tag)
                names << city.cityName;
        }
        sections.cityArray << names;
    }
    return sections;
}

QStringList CitySections::indexTitles() const
{
    QStringList titles = sectionTitleArr;
    if (!titles.isEmpty())
        titles.first() = titles.first().left(1);
    return titles;
}

QStringList CitySections::search(const QString& text) const
{
    QStringList matches;
    for (const QString& name : allCityArray) {
        if (name.contains(text, Qt::CaseSensitive))
            matches << name;
    }
    return matches;
}

QString judgeAreaWithName(const QString& name)
{
    if (name.contains(QStringLiteral("特别行政")))
        return name.left(2);
    if (name.isEmpty())
        return name;
    // One character, not one half of a surrogate pair.
    const qsizetype last = name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1;
    return name.left(name.size() - last);
}
