// A user's lists read from their replies: the follow and fans list, the joined and collected
// activities and the collected trails. A successful reply gives one row per element of its list,
// and nothing else does; a row's user id is its text as sent, so that one's own row is known
// whether the server sends the id as a number or as text.
#include "content/activities/records/ActivityModel.h"
#include "content/stars/records/MyStarModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "core/network/ApiReply.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

void checkUserRow(const QJsonValue& element)
{
    const MyStarModel row = MyStarModel::instanceFromDic(element);
    const QJsonObject object = element.toObject();
    if (row.userId != JsonText::asSent(object, "userId"_L1))
        FuzzSupport::fail("a row's user id is not its text as sent");
    const QJsonValue id = object.value("userId"_L1);
    if (id.isDouble()) {
        // The same id sent as text names the same user.
        QJsonObject asText = object;
        asText.insert("userId"_L1, JsonText::asSent(id));
        if (MyStarModel::instanceFromDic(asText).userId != row.userId)
            FuzzSupport::fail("an id sent as a number and as text read apart");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(input.all());
    if (!document.isObject())
        return 0;
    const ApiReply reply = ApiReply::fromEnvelope(document.object());
    const std::optional<QJsonArray> list = reply.list();
    if (list && (!reply.isSuccess() || !reply.data().isArray()))
        FuzzSupport::fail("a list read from a refused reply or from no list");
    const qsizetype rows = list ? list->size() : 0;
    if (reply.records<ActivityModel>().size() != rows || reply.records<StarTrailModel>().size() != rows)
        FuzzSupport::fail("rows not one per element of the list");
    if (list) {
        for (const QJsonValue& element : *list)
            checkUserRow(element);
    }
    return 0;
}
