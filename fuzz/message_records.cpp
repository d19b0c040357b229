// The records of the message centre and the chat, read from list replies: every value a reply
// could hold a record in goes through each record's factory. Anything but an object gives an
// empty record. A comment's text is taken apart and its row text coloured: the parts come from
// the text, and every coloured range lies inside the row text.
#include "mine/chat/FeedbackModel.h"
#include "mine/messages/MyCommentCell.h"
#include "mine/messages/MyCommentModel.h"
#include "mine/messages/MyMessageModel.h"
#include "mine/messages/NotificationModel.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void checkComment(const MyCommentModel& record)
{
    if (record.content.isNull() || record.atPeople.isNull() || record.originalContent.isNull())
        FuzzSupport::fail("a comment object left a text part without a value");
    if (!record.atPeople.isEmpty() && record.content.size() >= record.originalContent.size())
        FuzzSupport::fail("a reply's text part is not shorter than the stored text");
    if (record.commentTextHeight < 0)
        FuzzSupport::fail("a negative comment height");
    const QString text = record.rowText();
    const AttributedString styled = MyCommentCell::setAttributeWithContent(text, record.rowKey());
    if (styled.text() != text)
        FuzzSupport::fail("colouring changed the text");
    for (const AttributedString::Run& run : styled.runs()) {
        if (run.start < 0 || run.length < 0 || run.start + run.length > text.size())
            FuzzSupport::fail("a coloured range outside the text");
    }
}

void readRecord(const QJsonValue& value)
{
    const NotificationModel notice = NotificationModel::instanceFromDic(value);
    const MyMessageModel conversation = MyMessageModel::instanceFromDict(value);
    const MyCommentModel comment = MyCommentModel::instanceFromDict(value);
    const FeedbackModel message = FeedbackModel::instanceFromDict(value);
    if (!value.isObject()) {
        for (const QString& field : { notice.unionType, notice.unionId, conversation.sender, comment.content, comment.unionType, message.content }) {
            if (!field.isNull())
                FuzzSupport::fail("a value that is not an object filled a field");
        }
        if (comment.commentTextHeight != 0)
            FuzzSupport::fail("a value that is not an object was measured");
        return;
    }
    if (notice.unionType.isNull() || notice.unionId.isNull() || comment.unionType.isNull() || comment.unionId.isNull())
        FuzzSupport::fail("an object left a union field without text");
    checkComment(comment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    // The first line is also taken apart as a comment text on its own, with the rest as the key.
    const QString line = QString::fromUtf8(input.takeLine());
    const QString key = QString::fromUtf8(input.takeRest());
    const MyCommentModel::CutUp parts = MyCommentModel::stringCutUpWithString(line);
    if (parts.contentStr.isNull() || parts.atPeople.isNull())
        FuzzSupport::fail("the markup parse gave no text");
    const AttributedString styled = MyCommentCell::setAttributeWithContent(line, key);
    for (const AttributedString::Run& run : styled.runs()) {
        if (run.start < 0 || run.start + run.length > line.size())
            FuzzSupport::fail("a coloured range outside the text");
    }
    FuzzSupport::forEachRecordValue(input.all(), readRecord);
    return 0;
}
