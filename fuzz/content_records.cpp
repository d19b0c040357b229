// The news, news type, activity and join channel records read from list replies: the value
// itself, each element of a list and each member of an object go through every reader, and what
// the rows read of a record (its codes, its texts) is read once more.
#include "content/activities/records/ActivityModel.h"
#include "content/activities/records/JoinWayModel.h"
#include "content/news/records/NewsModel.h"
#include "content/news/records/NewsTypeModel.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void readAsEveryRecord(const QJsonValue& value)
{
    const NewsModel news = NewsModel::instanceFromDict(value);
    const NewsTypeModel type = NewsTypeModel::instanceFromDict(value);
    const ActivityModel activity = ActivityModel::instanceFromDict(value);
    const JoinWayModel channel = JoinWayModel::instanceFromDict(value);
    // The readings the rows make: none may fail on any text the record holds.
    (void)activity.isOnline();
    (void)activity.isPaidInMoney();
    (void)activity.isCollected();
    (void)activity.isEnded();
    (void)(news.title.size() + news.coverImgURL.size() + type.newsTypeName.size() + channel.rmb.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readAsEveryRecord);
    return 0;
}
