#include "core/app/PushRoute.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "platform/foundation/JsonText.h"

namespace {

std::optional<Route> refuse(const char* reason)
{
    qWarning() << "push notice dropped:" << reason;
    return std::nullopt;
}

// The route number: a JSON integer or a text holding one, within the range of int. Anything else
// names no route; a whole number past int is not cut to its low bits, which could name a route.
std::optional<int> routeType(const QJsonValue& value)
{
    if (value.isDouble()) {
        const qint64 whole = value.toInteger();
        if (value.toDouble() != double(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(whole);
    }
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (value.isString() && ok)
        return number;
    return std::nullopt;
}

// The search results list for the payload's `seekType`: 0 activities, 1 star trails, 2 news.
// The results screen numbers its lists the other way round.
std::optional<int> searchTypeForSeekType(qint64 seekType)
{
    switch (seekType) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Route> PushRoute::fromPayload(const QVariantMap& payload)
{
    const QVariant custom = payload.value(QStringLiteral("custom"));
    if (custom.typeId() != QMetaType::QString)
        return refuse("no \"custom\" text");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(custom.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse("\"custom\" is no JSON object");
    const QJsonObject fields = document.object();
    const std::optional<int> type = routeType(fields.value(QStringLiteral("type")));
    if (!type)
        return refuse("no route type");
    const QString content = JsonText::asSent(fields, QStringLiteral("content"));
    if (content.isEmpty())
        return refuse("no content");

    switch (*type) {
    case 0:
        return Route::activityDetail(content);
    case 1:
        return Route::trailDetail(content);
    case 2:
        return Route::newsDetail(content);
    case 3:
        return Route::searchResults(content, searchTypeForSeekType(JsonText::integer(fields, QStringLiteral("seekType"))));
    case 4:
        return Route::starItinerary(
            content, JsonText::asSent(fields, QStringLiteral("starName")), JsonText::asSent(fields, QStringLiteral("headImg")));
    case 5:
        return Route::webPage(content, QStringLiteral("正文"));
    case 7:
        return Route::liveRoom(content);
    default:
        qInfo() << "push notice of type" << *type << "opens no screen";
        return std::nullopt;
    }
}
