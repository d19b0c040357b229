/*
 * Fills a full room record. The base list fill runs first, then the room's own keys set the
 * remaining fields as described text. The five video address keys are stripped of line-break
 * markup through withoutBreaks.
 */
#include "live/records/LiveDetailModel.h"

#include "core/records/LineBreakMarkup.h"
#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

QString withoutBreaks(const QJsonObject& object, QLatin1StringView key) { return LineBreakMarkup::removedFrom(JsonText::describe(object, key)); }

} // namespace

void LiveDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    // Runs before the object check, so for a non-object value only what the base fill does is
    // applied.
    LiveModel::setAttributeFromDic(value);
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    imgSmallURL = JsonText::describe(object, "imgSmall"_L1);
    starTrailInfoID = JsonText::describe(object, "starTrailInfoId"_L1);
    vedioQukliveID = JsonText::describe(object, "vedioQukliveId"_L1);
    vedioUrlRtmp = withoutBreaks(object, "vedioUrlRtmp"_L1);
    vedioUrlHdl = withoutBreaks(object, "vedioUrlHdl"_L1);
    vedioUrlHls = withoutBreaks(object, "vedioUrlHls"_L1);
    vedioPlaybackURL = withoutBreaks(object, "vedioPlaybackUrl"_L1);
    // The field named Iframe is read from the key vedioWebpageUrl.
    vedioWebpageUrlIframe = withoutBreaks(object, "vedioWebpageUrl"_L1);
    isOverdueTime = JsonText::describe(object, "isOverdueTime"_L1);
    isVest = JsonText::describe(object, "isVest"_L1);
    isFlowered = JsonText::describe(object, "isFlowered"_L1);
    countComment = JsonText::describe(object, "countComment"_L1);
    countFlower = JsonText::describe(object, "countFlower"_L1);
    shareURL = JsonText::describe(object, "shareUrl"_L1);
}
