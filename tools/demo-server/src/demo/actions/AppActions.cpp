/*
 * Serves the app's version check and its recommendation positions from the content store's app
 * info and recommendation objects. The version check compares the version the client reports with
 * the configured latest one. The recommendation action picks one of three reply shapes by
 * position: the launch advertisement object for "0", star records for "6", and for any other
 * position a list of banners built by recommendation() from the configured entries. Pictures are
 * generated public URLs sized for each kind.
 */
#include "demo/actions/AppActions.h"

#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"

#include <QJsonArray>
#include <QVersionNumber>

namespace {

// "ios2.0.0" -> 2.0.0
QVersionNumber clientVersion(const QString& appVersion)
{
    // Leading non-digits are dropped one at a time until a digit shows; a text with no digits
    // becomes empty and parses to a null version.
    QString digits = appVersion;
    while (!digits.isEmpty() && !digits.front().isDigit())
        digits.remove(0, 1);
    return QVersionNumber::fromString(digits);
}

// Copies one configured entry into the reply shape, with isJump 1 and holdTime 5 when those keys
// are absent; the picture URL is generated from the kind, id and title at the given size.
QJsonObject recommendation(const QJsonObject& source, const QString& kind, int width, int height)
{
    const QString id = source.value(QStringLiteral("id")).toString();
    const QString title = source.value(QStringLiteral("title")).toString();
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("title"), title },
        { QStringLiteral("image"), PublicUrls::picture(kind, id, title, width, height) },
        { QStringLiteral("relevanceType"), source.value(QStringLiteral("relevanceType")).toString() },
        { QStringLiteral("relevanceId"), source.value(QStringLiteral("relevanceId")).toString() },
        { QStringLiteral("relevanceUrl"), source.value(QStringLiteral("relevanceUrl")).toString() },
        { QStringLiteral("isJump"), source.value(QStringLiteral("isJump")).toInt(1) },
        { QStringLiteral("adUrl"), source.value(QStringLiteral("adUrl")).toString() },
        { QStringLiteral("holdTime"), source.value(QStringLiteral("holdTime")).toInt(5) },
    };
}

// The launch advertisement: one picture per screen height the application chooses from (960 for
// small phones, 1136 for the others) and a bottom strip of type 1.
QJsonObject launchAdvertisement(const QJsonObject& source)
{
    // The base entry gets a 640x960 picture; the list of pictures per screen height is added
    // beside it.
    QJsonObject advertisement = recommendation(source, QStringLiteral("ad"), 640, 960);
    const QString id = source.value(QStringLiteral("id")).toString();
    const QString title = source.value(QStringLiteral("title")).toString();
    QJsonArray images;
    for (const QJsonValue& value : source.value(QStringLiteral("adImages")).toArray()) {
        const QJsonObject image = value.toObject();
        const int width = image.value(QStringLiteral("width")).toInt(640);
        const int height = image.value(QStringLiteral("height")).toInt(960);
        // Each picture id appends its height to the advertisement id, "12-1136" for id "12", so
        // the pictures for different heights differ; a missing width or height falls back to 640
        // or 960.
        images.append(QJsonObject{
            { QStringLiteral("url"), PublicUrls::picture(QStringLiteral("ad"), QStringLiteral("%1-%2").arg(id).arg(height), title, width, height) },
            { QStringLiteral("type"), image.value(QStringLiteral("type")).toInt() },
            { QStringLiteral("width"), width },
            { QStringLiteral("height"), height },
        });
    }
    advertisement.insert(QStringLiteral("adImageList"), images);
    return advertisement;
}

} // namespace

void AppActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("CheckAppVersion"), [context](const ApiCall& call) {
        const QJsonObject info = context.content.appInfo();
        // Without a configured latest version, the server's own build version is used.
        const QString latest = info.value(QStringLiteral("latestVersion")).toString(QString::fromLatin1(MIRELO_VERSION));
        const QVersionNumber client = clientVersion(call.param(QStringLiteral("appVersion")));
        // A client version that cannot be read is never behind; "ios1.9.0" against "2.0.0" is
        // behind, so it is reminded even when isRemind is off.
        const bool behind = !client.isNull() && client < QVersionNumber::fromString(latest);
        return Envelope::ok(QJsonObject{
            { QStringLiteral("latestVersion"), latest },
            { QStringLiteral("isRemind"), behind || info.value(QStringLiteral("isRemind")).toBool() },
            { QStringLiteral("mustUpgrade"), info.value(QStringLiteral("mustUpgrade")).toBool() },
            { QStringLiteral("remark"), info.value(QStringLiteral("remark")).toString() },
        });
    });

    router.add(QStringLiteral("QueryRecToApp"), [context](const ApiCall& call) {
        const QString position = call.param(QStringLiteral("positionId"));
        const QJsonObject recommendations = context.content.recommendations();
        // Position "0" answers a single object, not a list.
        if (position == QLatin1String("0"))
            return Envelope::ok(launchAdvertisement(recommendations.value(QStringLiteral("launch")).toObject()));
        QJsonArray list;
        if (position == QLatin1String("6")) {
            const RecordJson json(context);
            for (const QJsonValue& id : recommendations.value(QStringLiteral("hotStars")).toArray()) {
                // Hot star ids missing from the content are skipped and do not fail the reply.
                if (const StarRecord* star = context.content.star(id.toString()))
                    list.append(json.star(*star, call.userId));
            }
            return Envelope::ok(list);
        }
        // An unknown position finds no array and answers an empty list.
        for (const QJsonValue& value : recommendations.value(QStringLiteral("positions")).toObject().value(position).toArray())
            list.append(recommendation(value.toObject(), QStringLiteral("banner"), 750, 400));
        return Envelope::ok(list);
    });
}
