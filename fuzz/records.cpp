// Every record read from a reply: the value itself, each element of a list and each member of an
// object go through every record's instanceFromDict, and an object through the login session's
// reading of the user details. A list read as the list screens read it gives the records its
// elements give one by one. A tip's content holds no line-break markup.
#include "core/network/ApiReply.h"
#include "core/records/AdImgModel.h"
#include "core/records/LineBreakMarkup.h"
#include "core/records/RecommendModel.h"
#include "core/session/LoginInfo.h"
#include "support/FuzzSupport.h"
#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"
#include "trails/records/BrokeModel.h"
#include "trails/records/StarCalendarModel.h"
#include "trails/records/StarTrailCategoryModel.h"
#include "trails/records/StarTrailDateModel.h"
#include "content/trails/records/StarTrailDetailModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "trails/records/StarTravelModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace {

void readAsEveryRecord(const QJsonValue& value)
{
    AreaCityModel::instanceFromDict(value);
    AreaProvinceModel::instanceFromDict(value);
    if (BrokeModel::instanceFromDict(value).content.contains(LineBreakMarkup::kTag))
        FuzzSupport::fail("a tip's content read without breaks still holds one");
    StarCalendarModel::instanceFromDict(value);
    StarTrailCategoryModel::instanceFromDict(value);
    StarTrailDateModel::instanceFromDict(value);
    StarTrailDetailModel::instanceFromDict(value);
    StarTrailModel::instanceFromDict(value);
    StarTravelModel::instanceFromDict(value);
    AdImgModel::instanceFromDict(value);
    RecommendModel::instanceFromDict(value);
}

// The list screens read a list's trails through ApiReply::recordsOf: each reads as the trail read
// alone, and a text kept after its list is gone still reads the same.
void readAsTrailList(const QJsonArray& list)
{
    auto listed = std::make_optional(ApiReply::recordsOf<StarTrailModel>(list));
    QStringList kept;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!(listed->at(i) == StarTrailModel::instanceFromDict(list.at(i))))
            FuzzSupport::fail("a trail of a list reads otherwise than on its own");
        kept << listed->at(i).title;
    }
    listed.reset();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (kept.at(i) != StarTrailModel::instanceFromDict(list.at(i)).title)
            FuzzSupport::fail("a trail's title kept after its list reads otherwise");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(input.all());
    if (document.isArray()) {
        for (const QJsonValue& element : document.array())
            readAsEveryRecord(element);
        readAsTrailList(document.array());
        return 0;
    }
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();
    readAsEveryRecord(object);
    for (const QJsonValue& member : object) {
        readAsEveryRecord(member);
        if (member.isArray()) {
            for (const QJsonValue& element : member.toArray())
                readAsEveryRecord(element);
            readAsTrailList(member.toArray());
        }
    }
    // The user-details reply of a login; the session is ended again so that no input sees the
    // state of the one before.
    LoginInfo::loginSucceed(object);
    LoginInfo::exitLogin();
    return 0;
}
