#pragma once

#include "content/news/records/NewsTypeModel.h"
#include "content/trails/records/StarTrailModel.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

class ApiReply;

// What the home screen's feeds take from their replies. A list reply is usable when it succeeded
// and its `datastr` is a list with at least one entry; any other reply changes nothing.
class HomeReplies
{
public:
    HomeReplies() = delete;

    static std::optional<QJsonArray> usableList(const ApiReply& reply);
    // The user's latest trip: a success whose `datastr` is an object.
    static std::optional<StarTrailModel> latestTrip(const ApiReply& reply);
    // Today's total beside a usable page: the top-level `count` as text, empty when the reply
    // has none. Nothing for a reply that is not usable.
    static std::optional<QString> todayCount(const ApiReply& reply);

    struct Channels
    {
        // The recommended channels, then the "更多频道" entry when there are more than three in all.
        QList<NewsTypeModel> grid;
        // Every channel in the server's order.
        QList<NewsTypeModel> all;
    };
    static std::optional<Channels> channels(const ApiReply& reply);
    static NewsTypeModel moreChannelsEntry();

    static inline const QString kMoreTypeID = QStringLiteral("more");
    static constexpr int kShownChannelLimit = 3;
};
