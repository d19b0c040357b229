// The star page's records read from the star, album, video and fan replies: the document itself,
// each element of a list and each member of an object go through every reader, and the page's
// readings of the follow fields (the follower text, the count and the flags) take whatever came.
// Anything but an object gives a record of undefined fields.
#include "platform/foundation/JsonText.h"
#include "stars/records/ConcernedStarModel.h"
#include "stars/records/StarAlbumModel.h"
#include "stars/records/StarDetailModel.h"
#include "stars/records/StarFansModel.h"
#include "stars/records/StarVideoSetModel.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template<typename Record>
void expectEmptyUnlessObject(const QJsonValue& value, const Record& record, const char* what)
{
    if (!value.isObject() && !(record == Record{}))
        FuzzSupport::fail(what);
}

void readRecords(const QJsonValue& value)
{
    StarDetailModel star = StarDetailModel::instanceFromDict(value);
    expectEmptyUnlessObject(value, star, "a value that is not an object filled a star");
    (void)QStringLiteral("粉丝 %1").arg(JsonText::describe(star.attentionedCount));
    // What a follow toggle writes back.
    star.attentionedCount = QString::number(JsonText::integer(star.attentionedCount) + 1);
    star.isAttention = JsonText::flag(star.isAttention) ? QStringLiteral("0") : QStringLiteral("1");
    (void)JsonText::asSent(star.starInfoID);

    StarFansModel fan = StarFansModel::instanceFromDict(value);
    expectEmptyUnlessObject(value, fan, "a value that is not an object filled a fan");
    fan.focusStatus = JsonText::flag(fan.focusStatus) ? QStringLiteral("0") : QStringLiteral("1");
    (void)JsonText::asSent(fan.userID);

    expectEmptyUnlessObject(value, ConcernedStarModel::instanceFromDict(value), "a value that is not an object filled a followed star");
    expectEmptyUnlessObject(value, StarAlbumModel::instanceFromDict(value), "a value that is not an object filled an album");
    expectEmptyUnlessObject(value, StarVideoSetModel::instanceFromDict(value), "a value that is not an object filled a video collection");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecords);
    return 0;
}
