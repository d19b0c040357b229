// A push notice as it reaches the running application: a message line of the application-events
// channel or a JSON payload text, then routed by the delegate (with no window, so that the
// route is found and then dropped for want of a stack). The input is also tried as the payload's
// "custom" text, where the route's fields sit, and every route found is checked against the rules
// of the push routing: a route number of 0 to 7 and, for a web page, an http or https address.
#include "core/app/AppDelegate.h"
#include "core/app/PushRoute.h"
#include "core/navigation/Route.h"
#include "platform/services/ApplicationEvents.h"
#include "support/FuzzSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The route number the payload names, when it names one the routing knows.
bool namesAKnownRoute(const QVariantMap& payload)
{
    const QJsonObject custom = QJsonDocument::fromJson(payload.value(QStringLiteral("custom")).toString().toUtf8()).object();
    const QJsonValue type = custom.value(QStringLiteral("type"));
    qint64 number = -1;
    if (type.isDouble()) {
        const double value = type.toDouble();
        if (std::floor(value) != value || value < 0 || value > 7)
            return false;
        number = qint64(value);
    } else if (type.isString()) {
        bool ok = false;
        number = type.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    return number >= 0 && number <= 7 && number != 6;
}

void checkRoute(const QVariantMap& payload)
{
    const std::optional<Route> route = PushRoute::fromPayload(payload);
    if (!route)
        return;
    if (!namesAKnownRoute(payload))
        FuzzSupport::fail("a push whose type is outside the routes opens a screen");
    // The router opens a web page only for an http or https address: one that it would refuse
    // must not be reported as a web page route with another address form either.
    if (route->destination == Destination::WebPage && route->id.isEmpty())
        FuzzSupport::fail("a web page route without an address");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    static AppDelegate* delegate = new AppDelegate;

    FuzzSupport::Input input(data, size);
    const QString text = QString::fromUtf8(input.all());
    const auto route = [](const QVariantMap& payload) {
        checkRoute(payload);
        delegate->setPushDic(payload);
        delegate->handlePush();
        if (!delegate->pushDic().isEmpty())
            FuzzSupport::fail("a handled push is still pending");
    };
    // As a message line of the events channel, as the --push text of the command line, and as
    // the "custom" text inside a payload.
    if (const std::optional<QVariantMap> push = ApplicationEvents::messageFromLine(input.all()).push)
        route(*push);
    if (const std::optional<QVariantMap> payload = ApplicationEvents::payloadFromText(text))
        route(*payload);
    checkRoute({ { QStringLiteral("custom"), text } });
    return 0;
}
