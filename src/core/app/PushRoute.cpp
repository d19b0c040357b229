#include "core/app/PushRoute.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <limits>

#include "platform/foundation/JsonText.h"

namespace {

std::optional<PushRoute> refuse(const char* reason)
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

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

PushRoute pushed(const char* screen, QVariantMap inputs) { return PushRoute{ QString::fromLatin1(screen), std::move(inputs), false }; }

}

std::optional<PushRoute> PushRoute::fromPayload(const QVariantMap& payload)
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
        return pushed("ActivityDetailViewController", { { QStringLiteral("activityID"), content } });
    case 1:
        return pushed("TraceDetailViewController", { { QStringLiteral("starTrailID"), content } });
    case 2:
        return pushed("NewsDetailViewController", { { QStringLiteral("newsID"), content } });
    case 3: {
        PushRoute route{ QStringLiteral("SearchResultViewController"), { { QStringLiteral("currentKeyWord"), content } }, true };
        if (const auto searchType = searchTypeForSeekType(JsonText::integer(fields, QStringLiteral("seekType"))))
            route.inputs.insert(QStringLiteral("currentSearchTypew"), *searchType);
        return route;
    }
    case 4:
        return pushed("TravelViewController", { { QStringLiteral("starName"), JsonText::asSent(fields, QStringLiteral("starName")) },
                                                { QStringLiteral("starID"), content },
                                                { QStringLiteral("starHeadURL"), JsonText::asSent(fields, QStringLiteral("headImg")) } });
    case 5:
        // Only a web address reaches the in-app browser: a push must not open local files or
        // other applications' schemes.
        if (!isWebAddress(content))
            return refuse("the address is not http or https");
        return pushed("WebViewController", { { QStringLiteral("url"), content }, { QStringLiteral("navTitle"), QStringLiteral("正文") } });
    case 7:
        return pushed("UserLiveDetailViewController", { { QStringLiteral("liveID"), content } });
    default:
        qInfo() << "push notice of type" << *type << "opens no screen";
        return std::nullopt;
    }
}
