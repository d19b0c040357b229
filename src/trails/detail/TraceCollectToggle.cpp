/*
 * Stateless helpers that work out a trail after a collect toggle. isCollected reads the text flag;
 * toggled copies the model, flips the flag, and recomputes the count through countAfter.
 */
#include "trails/detail/TraceCollectToggle.h"

#include "platform/foundation/JsonText.h"

#include <algorithm>

bool TraceCollectToggle::isCollected(const StarTrailDetailModel& model) { return JsonText::flagFromText(model.isCollect); }

StarTrailDetailModel TraceCollectToggle::toggled(const StarTrailDetailModel& model)
{
    StarTrailDetailModel after = model;
    const bool wasCollected = isCollected(model);
    // The flag is written back as the text "1" or "0", which flagFromText reads again.
    after.isCollect = wasCollected ? QStringLiteral("0") : QStringLiteral("1");
    after.collectCount = countAfter(model.collectCount, wasCollected);
    return after;
}

QString TraceCollectToggle::countAfter(const QString& collectCount, bool wasCollected)
{
    // Signed arithmetic: an unsigned count of 0 taken down by one would wrap to a huge number.
    const qint64 count = std::max<qint64>(JsonText::integerFromText(collectCount), 0);
    // Examples: "5" uncollected gives "4" and collected gives "6"; "0" uncollected gives max(-1,
    // 0), which is "0".
    return QString::number(std::max<qint64>(count + (wasCollected ? -1 : 1), 0));
}
