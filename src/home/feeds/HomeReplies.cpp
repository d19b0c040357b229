/*
 * Turns API replies into what the home feeds show, and returns nothing when a reply is not usable
 * so the caller can keep its current state. usableList is the shared gate for list replies, while
 * latestTrip checks instead for a successful reply whose data is an object. channels splits the
 * channel records into the grid and the full list.
 */
#include "home/feeds/HomeReplies.h"

#include "core/network/ApiReply.h"
#include "platform/foundation/JsonText.h"

#include <QJsonObject>

std::optional<QJsonArray> HomeReplies::usableList(const ApiReply& reply) { return reply.nonEmptyList(); }

std::optional<StarTrailModel> HomeReplies::latestTrip(const ApiReply& reply)
{
    if (!reply.isSuccess() || !reply.data().isObject())
        return std::nullopt;
    return StarTrailModel::instanceFromDict(reply.data());
}

std::optional<QString> HomeReplies::todayCount(const ApiReply& reply)
{
    if (!usableList(reply))
        return std::nullopt;
    const QJsonValue count = reply.envelope().value(QStringLiteral("count"));
    // A missing or null count gives an empty string, which is not the same as the nullopt returned
    // for an unusable reply; any other JSON value is turned into text.
    if (count.isUndefined() || count.isNull())
        return QString();
    return JsonText::describe(count);
}

std::optional<HomeReplies::Channels> HomeReplies::channels(const ApiReply& reply)
{
    if (!usableList(reply))
        return std::nullopt;
    Channels channels;
    // Every record goes into all, and only the recommended ones also go into grid, so the order is
    // kept in both lists.
    for (const NewsTypeModel& channel : reply.records<NewsTypeModel>()) {
        // A truth value, as every flag of a reply is read: "1", true and "true" alike.
        if (JsonText::flagFromText(channel.isRecommend))
            channels.grid.append(channel);
        channels.all.append(channel);
    }
    // Four channels, two of them recommended, give a grid of three with the "more" entry last.
    if (channels.all.size() > kShownChannelLimit)
        channels.grid.append(moreChannelsEntry());
    return channels;
}

NewsTypeModel HomeReplies::moreChannelsEntry()
{
    // The entry is marked recommended and carries kMoreTypeID, which NewsListCategoryCell compares
    // against to colour its label.
    return NewsTypeModel::instanceFromDict(QJsonObject{ { QStringLiteral("imageUrl"), QString() }, { QStringLiteral("newsTypeId"), kMoreTypeID },
        { QStringLiteral("newsTypeName"), QStringLiteral("更多频道") }, { QStringLiteral("isRecommend"), QStringLiteral("1") } });
}
