// Choosing and ordering trails for the trail lists: one filter at a time (a category, a date
// window, a city or a province), as the trail filter panel sends it.
#pragma once

#include "demo/content/ChinaTime.h"
#include "demo/content/TrailRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class ContentStore;

class TrailQuery
{
public:
    struct Filter
    {
        QString typeId;
        QString dateId;
        QString cityCode;
        QString provinceCode;
    };
    using CollectCount = std::function<int(const TrailRecord&)>;

    // The trails that pass every non-empty part of the filter, in list order. The category ids
    // of "今日推荐" and "热门星踪" pick recommended trails and the most collected ones instead of a
    // category. An unknown date id matches nothing.
    static QList<TrailRecord> select(const ContentStore& content, const Filter& filter, const CollectCount& collectCount);

    // Coming and running trails first, soonest first; then past ones, latest first.
    static void sortForList(QList<TrailRecord>& trails, const QDateTime& now = ChinaTime::now());
    static void sortByCollects(QList<TrailRecord>& trails, const CollectCount& collectCount);
    static bool isOver(const TrailRecord& trail, const QDateTime& now = ChinaTime::now()) { return trail.end < now; }
};
