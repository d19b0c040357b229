// The records of an activity's detail, apply form and order, read from the detail, prize list,
// required-fields and order replies: the value itself, each element of a list and each member of
// an object go through every reader, and every reading the screens take of the codes and prices is
// taken once. The input as a text goes through the readers of texts: a price, an "optionMap" and
// a signed order string.
#include "activities/apply/InfoEditViewController.h"
#include "activities/order/ActOrderDetailModel.h"
#include "activities/records/ActDetailModel.h"
#include "activities/records/AddressModel.h"
#include "activities/records/AwardsModel.h"
#include "activities/records/YuanAmount.h"
#include "platform/services/LocalPaymentClient.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void readAsDetailRecords(const QJsonValue& value)
{
    const ActDetailModel detail = ActDetailModel::instanceFromDict(value);
    const AwardsModel winner = AwardsModel::instanceFromDict(value);
    if (value.isObject() && (detail.address.isNull() || detail.shareURL.isNull()))
        FuzzSupport::fail("the address and the share address are always a text");
    (void)detail.fee();
    (void)detail.isOnline();
    (void)detail.isCollected();
    (void)detail.joinStatusCode();
    (void)detail.isSalesPaused();
    (void)detail.isSoldOut();
    const qint64 cents = detail.rmbCents();
    if (cents > YuanAmount::kLimitCents || cents < -YuanAmount::kLimitCents)
        FuzzSupport::fail("a price outside the limit of money amounts");
    const qint64 total = YuanAmount::times(cents, detail.goodsLimitValue());
    if (total > YuanAmount::kLimitCents || total < -YuanAmount::kLimitCents)
        FuzzSupport::fail("a total outside the limit of money amounts");
    (void)YuanAmount::text(total);
    (void)(detail.pointValue() + detail.goodsNumValue() + winner.nickName.size());

    const ActOrderDetailModel order = ActOrderDetailModel::instanceFromDict(value);
    if (value.isObject() && order.totalText().isEmpty())
        FuzzSupport::fail("an order without a total text");
    (void)ActOrderDetailModel::isGiven(order.cardID);
    const AddressModel address = AddressModel::instanceFromDic(value);
    if (address.addressStrHeight < 0)
        FuzzSupport::fail("a negative address height");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readAsDetailRecords);
    // The price text itself, as a reply could word it.
    const qint64 cents = YuanAmount::centsFromText(QString::fromUtf8(input.all()));
    if (cents > YuanAmount::kLimitCents || cents < -YuanAmount::kLimitCents)
        FuzzSupport::fail("a price text outside the limit of money amounts");
    const QString text = QString::fromUtf8(input.all());
    for (const QString& key : InfoEditViewController::requiredFieldsFromOptionMap(text)) {
        if (key.isEmpty() || key.contains(QLatin1Char(',')) || key.contains(QLatin1Char('-')))
            FuzzSupport::fail("a contact key with a separator in it, or none at all");
    }
    (void)LocalPaymentClient::orderIdOfOrderString(text);
    (void)LocalPaymentClient::valueOfOrderString(text, QStringLiteral("total_fee"));
    return 0;
}
