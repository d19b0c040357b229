/*
 * Selects the trails that one filter asks for and puts them in order. select walks the store's
 * trails once and drops each trail that fails a non-empty part of the filter. It then ranks the
 * hot category by collect count and sorts every other result with sortForList. Both sorts are
 * stable, so trails that compare equal keep the store's order.
 */
#include "demo/actions/TrailQuery.h"

#include "demo/content/ContentStore.h"
#include "demo/content/RelativeDates.h"

#include <algorithm>

QList<TrailRecord> TrailQuery::select(const ContentStore& content, const Filter& filter, const CollectCount& collectCount)
{
    const DateFilter* window = filter.dateId.isEmpty() ? nullptr : content.dateFilter(filter.dateId);
    // A date id the store doesn't know gives an empty list; the date part is not simply ignored.
    if (!filter.dateId.isEmpty() && !window)
        return {};
    const bool recommended = !filter.typeId.isEmpty() && filter.typeId == content.recommendedTypeId();
    const bool hot = !filter.typeId.isEmpty() && filter.typeId == content.hotTypeId();

    QList<TrailRecord> selected;
    for (const TrailRecord& trail : content.trails()) {
        // The recommended category ignores each trail's own category and keeps the isRec trails
        // whose end is not yet past.
        if (recommended && !(trail.isRec && !isOver(trail)))
            continue;
        // The hot id applies no category test, so every trail that passes the other parts is kept
        // and then ranked by collects.
        if (!filter.typeId.isEmpty() && !recommended && !hot && trail.typeId != filter.typeId)
            continue;
        if (window && !window->contains(RelativeDates::dayOffset(trail.start)))
            continue;
        if (!filter.cityCode.isEmpty() && trail.cityCode != filter.cityCode)
            continue;
        if (!filter.provinceCode.isEmpty() && trail.provinceCode != filter.provinceCode)
            continue;
        selected << trail;
    }
    if (hot)
        sortByCollects(selected, collectCount);
    else
        sortForList(selected);
    return selected;
}

void TrailQuery::sortForList(QList<TrailRecord>& trails, const QDateTime& now)
{
    std::stable_sort(trails.begin(), trails.end(), [&now](const TrailRecord& a, const TrailRecord& b) {
        const bool aOver = isOver(a, now);
        const bool bOver = isOver(b, now);
        if (aOver != bOver)
            return !aOver;
        return aOver ? a.start > b.start : a.start < b.start;
    });
}

void TrailQuery::sortByCollects(QList<TrailRecord>& trails, const CollectCount& collectCount)
{
    std::stable_sort(
        trails.begin(), trails.end(), [&collectCount](const TrailRecord& a, const TrailRecord& b) { return collectCount(a) > collectCount(b); });
}
