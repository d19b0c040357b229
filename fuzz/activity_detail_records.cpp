// The activity detail record and its prize winners, read from the detail and prize list replies:
// the value itself, each element of a list and each member of an object go through both readers,
// and every reading the detail view and the apply form take of the codes and prices is taken once.
#include "activities/records/ActDetailModel.h"
#include "activities/records/AwardsModel.h"
#include "activities/records/YuanAmount.h"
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
    return 0;
}
