/*
 * Fills an order record from one JSON object and turns its price, points and fee kind into the
 * total line shown on the order screen. setAttributeFromDic reads every field through
 * JsonText::describe, so each keeps a text form; totalText and isGiven then read those texts back
 * rather than holding numbers.
 */
#include "activities/order/ActOrderDetailModel.h"

#include <QJsonObject>

#include "activities/records/YuanAmount.h"
#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

ActOrderDetailModel ActOrderDetailModel::instanceFromDict(const QJsonValue& value)
{
    ActOrderDetailModel record;
    record.setAttributeFromDic(value);
    return record;
}

void ActOrderDetailModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    actInfoId = JsonText::describe(object, "actInfoId"_L1);
    title = JsonText::describe(object, "title"_L1);
    imgCover = JsonText::describe(object, "imgCover"_L1);
    address = JsonText::describe(object, "address"_L1);
    ticketCount = JsonText::describe(object, "ticketCount"_L1);
    price = JsonText::describe(object, "price"_L1);
    realName = JsonText::describe(object, "realName"_L1);
    phone = JsonText::describe(object, "phone"_L1);
    cardID = JsonText::describe(object, "cardId"_L1);
    memo = JsonText::describe(object, "memo"_L1);
    flag = JsonText::describe(object, "flag"_L1);
    deleteFlag = JsonText::describe(object, "deleteFlag"_L1);
    orderNo = JsonText::describe(object, "orderNo"_L1);
    // The server's key is "isFee"; the field keeps the name isFree.
    isFree = JsonText::describe(object, "isFee"_L1);
    allPoint = JsonText::describe(object, "allPoint"_L1);
}

QString ActOrderDetailModel::totalText() const
{
    if (JsonText::integerFromText(isFree) == 0)
        return QStringLiteral("免费");
    const qint64 cents = YuanAmount::centsFromText(price);
    const qint64 points = std::max<qint64>(JsonText::integerFromText(allPoint), 0);
    const QString money = QStringLiteral("￥") + YuanAmount::text(cents);
    // The text starts with both parts, then each later check can replace it: price "12" with
    // allPoint "300" stays "￥12.00 + 300积分", price "0" gives "300积分", points 0 gives "￥12.00".
    // With both zero the points check runs last, so the result is "￥0.00".
    QString text = QStringLiteral("%1 + %2积分").arg(money).arg(points);
    if (cents <= 0)
        text = QStringLiteral("%1积分").arg(points);
    if (points == 0)
        text = money;
    return text;
}

bool ActOrderDetailModel::isGiven(const QString& text)
{
    // The "(null)" and "<null>" texts count as not given, like the empty text.
    return !text.isEmpty() && text != QLatin1String("(null)") && text != QLatin1String("<null>");
}
