// Routes each API action to its handler. The router owns the rules every action shares: a valid
// action name, the session token `se` (a dead token answers errorcode 1 on every action, so the
// application's expiry flow runs wherever the user is), actions that need a logged-in user, and
// an answer with errorcode 2 for any action that has no handler.
#pragma once

#include "demo/server/ApiCall.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>

class ApiRouter
{
public:
    enum class Access { Public, User };
    using Handler = std::function<QJsonObject(const ApiCall&)>;
    // The user id of a live session token, or nothing.
    using SessionResolver = std::function<std::optional<QString>(const QString& token)>;

    explicit ApiRouter(SessionResolver resolver);

    void add(const QString& action, Access access, Handler handler);
    void add(const QString& action, Handler handler) { add(action, Access::Public, std::move(handler)); }

    QJsonObject answer(const QString& action, const QByteArray& method, const QMap<QString, QString>& params) const;

    bool serves(const QString& action) const { return m_routes.contains(action); }
    // True for a name an action can have: a letter, then letters, digits and underscores, 64 at
    // most. Only such a name is repeated in a reply or the log; anything else a request puts in
    // the action's place (markup, control characters) is never written back.
    static bool isActionName(const QString& action);
    QStringList actions() const;

private:
    struct Route
    {
        Access access;
        Handler handler;
    };

    SessionResolver m_resolver;
    QHash<QString, Route> m_routes;
};
