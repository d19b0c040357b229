// The home screen's readers of its feeds' replies, fed the document itself, each of its members
// and each element of a list as an envelope: the usable-list test, the latest trip, today's count,
// the hard-working stars of position "6", the channels with their "更多频道" entry, and the
// relevance type read to route a recommendation. A refused reply gives nothing; the grid ends with
// the entry exactly when there are more than three channels.
#include "content/stars/records/StarModel.h"
#include "core/navigation/RecommendationRoute.h"
#include "core/network/ApiReply.h"
#include "core/records/RecommendModel.h"
#include "home/feeds/HomeReplies.h"
#include "platform/net/WebAddress.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void readReply(const QJsonValue& value)
{
    const ApiReply reply = ApiReply::fromEnvelope(value.toObject());
    const bool usable = HomeReplies::usableList(reply).has_value();
    if (usable && !reply.isSuccess())
        FuzzSupport::fail("a refused reply was usable");
    if (HomeReplies::todayCount(reply).has_value() != usable)
        FuzzSupport::fail("a count came with a reply that is not usable");
    if (HomeReplies::latestTrip(reply) && !reply.data().isObject())
        FuzzSupport::fail("a latest trip came from no object");
    if (const std::optional<HomeReplies::Channels> channels = HomeReplies::channels(reply)) {
        const bool more = !channels->grid.isEmpty() && channels->grid.last().newsTypeID == HomeReplies::kMoreTypeID
                          && channels->grid.last().newsTypeName == QStringLiteral("更多频道");
        if (channels->all.size() > HomeReplies::kShownChannelLimit && !more)
            FuzzSupport::fail("more than three channels without the more entry");
    }
    for (const StarModel& star : ApiReply::recordsOf<StarModel>(HomeReplies::usableList(reply).value_or(QJsonArray())))
        (void)(star.starInfoID.size() + star.starName.size() + star.headImgURL.size());
    for (const RecommendModel& record : reply.records<RecommendModel>()) {
        const std::optional<Route> route = RecommendationRoute::of(record, RecommendationRoute::Place::HomeScreen);
        if (route && route->destination == Destination::WebPage && route->id != record.relevanceURL)
            FuzzSupport::fail("a web page opened another address");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readReply);
    return 0;
}
