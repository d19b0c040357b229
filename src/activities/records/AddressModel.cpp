/*
 * Fills an address record from one JSON object and measures its text height once, at parse time,
 * against the screen width of that moment.
 */
#include "activities/records/AddressModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"

using namespace Qt::Literals::StringLiterals;

AddressModel AddressModel::instanceFromDic(const QJsonValue& value)
{
    AddressModel record;
    record.setAttributeFromDic(value);
    return record;
}

void AddressModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    addressStr = JsonText::asSent(object, "address"_L1);
    userAddressId = JsonText::describe(object, "userAddressId"_L1);
    postCode = JsonText::asSent(object, "postCode"_L1);
    commonState = JsonText::asSent(object, "common"_L1);
    // The width less 20 leaves 10 points each side; the height is worked out again only when this
    // method runs.
    addressStrHeight = TextMetrics::heightForText(Screen::width() - 20, addressStr, kAddressFontSize);
}
