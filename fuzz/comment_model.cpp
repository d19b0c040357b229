// The comment record read from a comment-list reply: the document itself, each element of a list
// and each member of an object go through CommentModel::instanceFromDict. Anything but an object
// gives an empty record; an object always gives an id text ("(null)" when the key is missing).
#include "core/comments/CommentModel.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void readRecord(const QJsonValue& value)
{
    const CommentModel record = CommentModel::instanceFromDict(value);
    if (!value.isObject()) {
        for (const QString& field :
            { record.userQueID, record.userID, record.actID, record.content, record.type, record.createDate, record.nickName, record.headImgURL }) {
            if (!field.isNull())
                FuzzSupport::fail("a value that is not an object filled a field");
        }
        return;
    }
    if (record.userQueID.isNull())
        FuzzSupport::fail("an object left the id without text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecord);
    return 0;
}
