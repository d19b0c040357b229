#include "content/trails/records/StarTrailModel.h"

#include "platform/foundation/JsonMembers.h"
#include "platform/foundation/TextBlock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The members a trail is read from; the server sends a few more that the lists do not show.
struct TrailKeys : JsonKeys
{
    const Key starTrailInfoId = add("starTrailInfoId"_L1);
    const Key title = add("title"_L1);
    const Key viceTitle = add("viceTitle"_L1);
    const Key starIds = add("starIds"_L1);
    const Key holdTime = add("holdTime"_L1);
    const Key starId = add("starId"_L1);
    const Key province = add("province"_L1);
    const Key city = add("city"_L1);
    const Key headImg = add("headImg"_L1);
    const Key img = add("img"_L1);
    const Key collectStatus = add("collectStatus"_L1);
    const Key collectCount = add("collectCount"_L1);
    const Key address = add("address"_L1);
    const Key isRec = add("isRec"_L1);
};

const TrailKeys& trailKeys()
{
    static const TrailKeys keys;
    return keys;
}

} // namespace

StarTrailModel::~StarTrailModel() { TextBlock::release(texts()); }

StarTrailModel StarTrailModel::instanceFromDict(const QJsonValue& value)
{
    StarTrailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarTrailModel::setAttributeFromDic(const QJsonValue& value)
{
    JsonKeys::Places places;
    TextBlock block;
    setAttributeFromDic(value, places, block);
}

void StarTrailModel::setAttributeFromDic(const QJsonValue& value, JsonKeys::Places& places, TextBlock& block)
{
    const TrailKeys& keys = trailKeys();
    const JsonMembers members(value, keys, places);
    if (!members.isObject())
        return;
    members.describe(keys.starTrailInfoId, starTrailInfoID, block);
    members.asSent(keys.title, title, block);
    members.asSent(keys.viceTitle, viceTitle, block);
    members.asSent(keys.starIds, starIDs, block);
    // The list shows the day only: "yyyy-MM-dd" of a "yyyy-MM-dd HH:mm:ss" time.
    QString time = members.asSent(keys.holdTime);
    if (time.size() > 10)
        time.truncate(10);
    block.add(holdTime, std::move(time));
    members.describe(keys.starId, starID, block);
    members.asSent(keys.province, province, block);
    members.asSent(keys.city, city, block);
    members.asSent(keys.headImg, headImg, block);
    members.asSent(keys.img, imgURL, block);
    members.describe(keys.collectStatus, collectStatus, block);
    members.describe(keys.collectCount, collectCount, block);
    members.asSent(keys.address, address, block);
    members.describe(keys.isRec, isRec, block);
}

std::array<QString*, StarTrailModel::kTexts> StarTrailModel::texts()
{
    return { &starTrailInfoID, &title, &viceTitle, &starIDs, &holdTime, &starID, &province, &city, &headImg, &imgURL, &collectStatus, &collectCount,
        &address, &isRec };
}
