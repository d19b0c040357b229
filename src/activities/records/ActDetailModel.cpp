/*
 * Builds the activity record from the detail reply and reads its text fields back as numbers and
 * flags. setAttributeFromDic picks per key between describe for ids, codes, counts and prices and
 * asSent for names, times and texts, with asSentElseEmpty for the address and the share address.
 * The accessors convert those texts through JsonText and YuanAmount on each call, so the record
 * itself holds only texts; awardsAry is left untouched here.
 */
#include "activities/records/ActDetailModel.h"

#include <QJsonObject>

#include "activities/records/YuanAmount.h"
#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text kept as sent that its readers always find, even when the key is missing.
QString asSentElseEmpty(const QJsonObject& object, QLatin1StringView key)
{
    const QString text = JsonText::asSent(object, key);
    // A missing key gives a null text; it is turned into the empty text so that readers always
    // find a value.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

ActDetailModel ActDetailModel::instanceFromDict(const QJsonValue& value)
{
    ActDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ActDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves every field as it was, awardsAry included.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    actInfoID = JsonText::describe(object, "actInfoId"_L1);
    actJoinID = JsonText::describe(object, "actJoinId"_L1);
    title = JsonText::asSent(object, "title"_L1);
    address = asSentElseEmpty(object, "address"_L1);
    longitude = JsonText::asSent(object, "longitude"_L1);
    latitude = JsonText::asSent(object, "latitude"_L1);
    nickName = JsonText::asSent(object, "nickName"_L1);
    createDate = JsonText::asSent(object, "createDate"_L1);
    city = JsonText::asSent(object, "city"_L1);
    town = JsonText::asSent(object, "town"_L1);
    imgCoverURL = JsonText::asSent(object, "imgCover"_L1);
    actInfoType = JsonText::describe(object, "actInfoType"_L1);
    isCollect = JsonText::describe(object, "isCollect"_L1);
    isFee = JsonText::describe(object, "isFee"_L1);
    rmb = JsonText::describe(object, "rmb"_L1);
    collectCount = JsonText::describe(object, "collectCount"_L1);
    isEnd = JsonText::describe(object, "isEnd"_L1);
    actBeginTime = JsonText::asSent(object, "actBeginTime"_L1);
    actEndTime = JsonText::asSent(object, "actEndTime"_L1);
    joinBeginTime = JsonText::asSent(object, "joinBeginTime"_L1);
    joinEndTime = JsonText::asSent(object, "joinEndTime"_L1);
    shareURL = asSentElseEmpty(object, "shareUrl"_L1);
    joinTypeDes = JsonText::asSent(object, "joinTypeDescribe"_L1);
    memo = JsonText::asSent(object, "memo"_L1);
    point = JsonText::describe(object, "point"_L1);
    joinStatus = JsonText::describe(object, "joinStatus"_L1);
    salesStatus = JsonText::describe(object, "salesStatus"_L1);
    goodsNum = JsonText::describe(object, "goodsNum"_L1);
    goodsLimit = JsonText::describe(object, "goodsLimit"_L1);
    goods = JsonText::describe(object, "goods"_L1);
}

ActDetailModel::Fee ActDetailModel::fee() const
{
    // isFee "2" gives Points; any other number, such as "3", falls to Other.
    switch (JsonText::integerFromText(isFee)) {
    case 0:
        return Fee::Free;
    case 1:
        return Fee::Money;
    case 2:
        return Fee::Points;
    default:
        return Fee::Other;
    }
}

bool ActDetailModel::isOnline() const { return JsonText::integerFromText(actInfoType) == kOnlineActivityType; }

bool ActDetailModel::isCollected() const { return JsonText::flagFromText(isCollect); }

int ActDetailModel::joinStatusCode() const
{
    // Only codes 0 to 3 pass; "7" or a negative code becomes -1, so callers never see an unknown
    // code.
    const qint64 code = JsonText::integerFromText(joinStatus);
    return code >= 0 && code <= 3 ? int(code) : -1;
}

bool ActDetailModel::isSalesPaused() const { return JsonText::integerFromText(salesStatus) == kSalesPaused; }

qint64 ActDetailModel::goodsNumValue() const { return JsonText::integerFromText(goodsNum); }

// A stock of "0" or "-2" both count as sold out.
bool ActDetailModel::isSoldOut() const { return goodsNumValue() <= 0; }

qint64 ActDetailModel::goodsLimitValue() const { return JsonText::integerFromText(goodsLimit); }

qint64 ActDetailModel::pointValue() const { return JsonText::integerFromText(point); }

// Read exactly from the decimal text: "12.5" gives 1250.
qint64 ActDetailModel::rmbCents() const { return YuanAmount::centsFromText(rmb); }
