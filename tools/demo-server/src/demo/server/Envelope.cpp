/*
 * Builds the four-key reply objects that API actions return. ok() lays the fixed keys over an
 * action's extras, failure() and expired() carry an empty object as datastr, and unsupported() is
 * a failure with a fixed text.
 */
#include "demo/server/Envelope.h"

QJsonObject Envelope::ok(const QJsonValue& datastr, const QJsonObject& extras)
{
    // Extras come first, so the errorcode, errorid and datastr written after them replace any
    // extras of the same name; only message is kept if given.
    QJsonObject reply = extras;
    reply.insert(QStringLiteral("errorcode"), kSucceeded);
    reply.insert(QStringLiteral("errorid"), 0);
    // An action's own message (a sign-in's points, say) is what the user sees; others say "成功".
    if (!reply.contains(QStringLiteral("message")))
        reply.insert(QStringLiteral("message"), QStringLiteral("成功"));
    reply.insert(QStringLiteral("datastr"), datastr);
    return reply;
}

QJsonObject Envelope::failure(const QString& message, int errorcode)
{
    // errorid is 0 here and in ok(); only expired() sets it, to 1.
    return { { QStringLiteral("errorcode"), errorcode }, { QStringLiteral("errorid"), 0 }, { QStringLiteral("message"), message },
        { QStringLiteral("datastr"), QJsonObject() } };
}

QJsonObject Envelope::expired(const QString& message)
{
    return { { QStringLiteral("errorcode"), kSessionExpired }, { QStringLiteral("errorid"), kSessionExpired }, { QStringLiteral("message"), message },
        { QStringLiteral("datastr"), QJsonObject() } };
}

QJsonObject Envelope::unsupported(const QString& action) { return failure(QStringLiteral("暂不支持%1").arg(action)); }
