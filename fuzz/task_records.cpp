// The points tasks read from their list reply: every value a reply could hold a record in goes
// through the task record's factory and the row's button rule; the reply's points total is never
// a placeholder word; the streak line colours exactly the count's characters; a description is
// cut before its first "，".
#include "mine/tasks/TaskListCell.h"
#include "mine/tasks/TaskListModel.h"
#include "mine/tasks/TaskListVC.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

void readRecord(const QJsonValue& value)
{
    const TaskListModel record = TaskListModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (record != TaskListModel())
            FuzzSupport::fail("a value that is not an object filled a task");
        return;
    }
    for (const QString& field : { record.doneTimes, record.pointDailyTimes, record.isGot, record.pointAward, record.pointTypeId, record.type }) {
        if (field.isNull())
            FuzzSupport::fail("an object left a formatted task field without text");
    }
    const QString typeId = record.claimableTypeId();
    if (typeId == "(null)"_L1 || typeId == "<null>"_L1)
        FuzzSupport::fail("a placeholder word would be claimed as a task id");
    if (TaskListCell::buttonStateFor(record) == TaskListCell::ButtonState::Got && JsonText::integerFromText(record.isGot) != 1)
        FuzzSupport::fail("a task reads claimed without its flag");
}

void readEnvelope(const QJsonObject& envelope)
{
    if (const std::optional<QString> total = TaskListVC::pointsTotalOf(envelope)) {
        if (total->isNull() || *total == "(null)"_L1 || *total == "<null>"_L1)
            FuzzSupport::fail("a placeholder points total would be stored");
    }
    const qint64 count = JsonText::integer(envelope, "signCount"_L1);
    const AttributedString streak = TaskListVC::streakText(count);
    const QString digits = QString::number(count);
    bool coloured = false;
    for (const AttributedString::Run& run : streak.runs()) {
        if (run.start < 0 || run.length < 0 || run.start + run.length > streak.text().size())
            FuzzSupport::fail("a coloured range outside the streak line");
        if (run.start > 0)
            coloured = streak.text().mid(run.start, run.length) == digits;
    }
    if (!coloured)
        FuzzSupport::fail("the streak's count is not the coloured part");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    // The first line is a description on its own; the rest is a reply.
    const QString line = QString::fromUtf8(input.takeLine());
    const QString shortened = TaskListModel::shortDescription(line);
    if (!line.startsWith(shortened) || shortened.contains(u'，'))
        FuzzSupport::fail("the description was not cut before its first comma");
    const QByteArray reply = input.takeRest();
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (document.isObject())
        readEnvelope(document.object());
    FuzzSupport::forEachRecordValue(reply, readRecord);
    return 0;
}
