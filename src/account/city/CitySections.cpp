/*
 * Groups city records into parallel title and name lists by tag and moves the hot-city section to
 * the front. It answers the side-index and text-search queries over the result, and
 * judgeAreaWithName trims a map city name to the list's form.
 */
#include "account/city/CitySections.h"

#include "core/network/ApiReply.h"

#include <QHash>

CitySections CitySections::fromReply(const QJsonArray& datastr) { return fromRecords(ApiReply::recordsOf<CityModel>(datastr)); }

CitySections CitySections::fromRecords(const QList<CityModel>& cities)
{
    CitySections sections;
    // Each tag's section found by its name: a list of as many tags as cities stays linear.
    QHash<QString, qsizetype> sectionOfTag;
    for (const CityModel& city : cities) {
        if (city.cityName.isEmpty() || city.cityTag.isEmpty())
            continue;
        sections.allCityArray << city.cityName;
        auto section = sectionOfTag.constFind(city.cityTag);
        if (section == sectionOfTag.constEnd()) {
            // The new section's index is the title count before the append, so sectionTitleArr and
            // cityArray stay parallel, index for index.
            section = sectionOfTag.insert(city.cityTag, sections.sectionTitleArr.size());
            sections.sectionTitleArr << city.cityTag;
            sections.cityArray << QStringList();
        }
        sections.cityArray[*section] << city.cityName;
    }
    // A result of hot > 0 skips both the absent case (-1) and the already-first case (0). For
    // example, titles A, B, 热门城市 become 热门城市, A, B, and cityArray moves the same way.
    if (const qsizetype hot = sections.sectionTitleArr.indexOf(kHotCities); hot > 0) {
        sections.sectionTitleArr.move(hot, 0);
        sections.cityArray.move(hot, 0);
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
    // For example, "香港特别行政区" gives "香港". An empty name cannot contain the text, so it goes on to
    // the empty check below.
    if (name.contains(QStringLiteral("特别行政")))
        return name.left(2);
    if (name.isEmpty())
        return name;
    // One character, not one half of a surrogate pair.
    const qsizetype last = name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1;
    return name.left(name.size() - last);
}
