// The reply envelope of every API action: {errorcode, errorid, message, datastr}. errorcode 0 is
// success, 1 an expired session (errorid 1 says the same), any other value a failure whose
// message the application shows to the user.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class Envelope
{
public:
    static constexpr int kSucceeded = 0;
    static constexpr int kSessionExpired = 1;
    static constexpr int kFailed = 2;

    // datastr is the payload: an object, an array or a text. `extras` are further top-level keys
    // that a few actions put beside it.
    static QJsonObject ok(const QJsonValue& datastr, const QJsonObject& extras = {});
    static QJsonObject failure(const QString& message, int errorcode = kFailed);
    static QJsonObject expired(const QString& message);
    // "暂不支持<action>"; only "暂不支持" for no name.
    static QJsonObject unsupported(const QString& action);
};
