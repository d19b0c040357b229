/*
 * Dispatches API actions. answer() checks in order the action name, a registered route, the
 * session token and the route's access level, and only then calls the handler with an ApiCall.
 * Routes live in a hash keyed by action name.
 */
#include "demo/server/ApiRouter.h"

#include "demo/server/Envelope.h"

#include <QRegularExpression>

ApiRouter::ApiRouter(SessionResolver resolver)
    : m_resolver(std::move(resolver))
{
}

// Adding an action that is already registered replaces its route.
void ApiRouter::add(const QString& action, Access access, Handler handler) { m_routes.insert(action, Route{ access, std::move(handler) }); }

QStringList ApiRouter::actions() const
{
    // The names are sorted because QHash keys come in no fixed order.
    QStringList names = m_routes.keys();
    names.sort();
    return names;
}

bool ApiRouter::isActionName(const QString& action)
{
    // Anchored at the very end: "$" alone also matches before a final newline.
    static const QRegularExpression actionName(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_]{0,63}")));
    return actionName.match(action).hasMatch();
}

QJsonObject ApiRouter::answer(const QString& action, const QByteArray& method, const QMap<QString, QString>& params) const
{
    // An invalid name is answered without being echoed back.
    if (!isActionName(action))
        return Envelope::unsupported(QString());
    const auto route = m_routes.constFind(action);
    if (route == m_routes.cend())
        return Envelope::unsupported(action);

    // userId stays empty until the token resolves.
    ApiCall call{ action, method, params, {}, params.value(QStringLiteral("se")).trimmed() };
    // A token that resolves to nothing answers "expired" even for public actions. Without a token,
    // public actions run with an empty userId.
    if (!call.sessionToken.isEmpty()) {
        const std::optional<QString> user = m_resolver(call.sessionToken);
        if (!user)
            return Envelope::expired(QStringLiteral("登录已过期，请重新登录"));
        call.userId = *user;
    }
    if (route->access == Access::User && call.userId.isEmpty())
        return Envelope::expired(QStringLiteral("请先登录"));
    return route->handler(call);
}
