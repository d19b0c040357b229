// The live comment record read from a barrage-list reply: the document itself, each element of a
// list and each member of an object go through BarrageModel::instanceFromDict. Anything but an
// object gives an empty record; an object fills every field with a text ("(null)" for a missing
// key), and the content holds no "<br/>".
#include "core/records/BarrageModel.h"
#include "core/records/LineBreakMarkup.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void readRecord(const QJsonValue& value)
{
    const BarrageModel record = BarrageModel::instanceFromDict(value);
    for (const QString& field : { record.liveCommentID, record.content, record.reminderUserID, record.parentID, record.createTime, record.userID,
             record.nickName, record.headImgURL }) {
        if (field.isNull() == value.isObject())
            FuzzSupport::fail("an object left a field without text, or something else filled one");
    }
    if (record.content.contains(LineBreakMarkup::kTag))
        FuzzSupport::fail("the content still holds a break");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecord);
    return 0;
}
