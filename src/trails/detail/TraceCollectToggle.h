#pragma once

#include "content/trails/records/StarTrailDetailModel.h"

#include <QString>

// A trail as it stands once the server has taken the user's collect or uncollect: the collect
// flag turned over and the follower count one up or one down. The count is read with the
// leading-digits rule and never goes below zero: a trail whose count reads 0 (or is missing)
// and is uncollected stays at "0".
class TraceCollectToggle
{
public:
    TraceCollectToggle() = delete;

    static bool isCollected(const StarTrailDetailModel& model);
    static StarTrailDetailModel toggled(const StarTrailDetailModel& model);
    static QString countAfter(const QString& collectCount, bool wasCollected);
};
