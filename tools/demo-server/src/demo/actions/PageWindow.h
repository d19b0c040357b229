// Paging by row offset, as every list action pages: `startRow` rows skipped, `pageSize` rows
// taken. Texts that are no numbers, or out of range, fall back to the first page and the
// action's default size.
#pragma once

#include "demo/server/ApiCall.h"

#include <QList>

struct PageWindow
{
    static constexpr int kMaxPageSize = 10000; // the itinerary asks for 10000 at once

    int start = 0;
    int size = 10;

    static PageWindow from(const ApiCall& call, int defaultSize = 10);

    template<typename T>
    QList<T> apply(const QList<T>& all) const
    {
        return start >= all.size() ? QList<T>() : all.mid(start, size);
    }
};
