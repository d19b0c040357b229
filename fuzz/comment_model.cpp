// The comment record read from a comment-list reply: the document itself, each element of a list
// and each member of an object go through CommentModel::instanceFromDict. Anything but an object
// gives an empty record; an object always gives an id text ("(null)" when the key is missing).
#include "core/comments/CommentModel.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void read(const QJsonValue& value)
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

void readWithMembers(const QJsonValue& value)
{
    read(value);
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            read(element);
    } else if (value.isObject()) {
        for (const QJsonValue& member : value.toObject())
            read(member);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(input.all());
    if (document.isArray())
        readWithMembers(document.array());
    else if (document.isObject())
        readWithMembers(document.object());
    return 0;
}
