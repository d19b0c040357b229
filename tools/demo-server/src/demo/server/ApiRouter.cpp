#include "demo/server/ApiRouter.h"

#include "demo/server/Envelope.h"

#include <QRegularExpression>

ApiRouter::ApiRouter(SessionResolver resolver)
    : m_resolver(std::move(resolver))
{
}

void ApiRouter::add(const QString& action, Access access, Handler handler) { m_routes.insert(action, Route{ access, std::move(handler) }); }

QStringList ApiRouter::actions() const
{
    QStringList names = m_routes.keys();
    names.sort();
    return names;
}

QJsonObject ApiRouter::answer(const QString& action, const QByteArray& method, const QMap<QString, QString>& params) const
{
    static const QRegularExpression actionName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
    if (!actionName.match(action).hasMatch())
        return Envelope::unsupported(action.left(64));
    const auto route = m_routes.constFind(action);
    if (route == m_routes.cend())
        return Envelope::unsupported(action);

    ApiCall call{ action, method, params, {}, params.value(QStringLiteral("se")).trimmed() };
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
