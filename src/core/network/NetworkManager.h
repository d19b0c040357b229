#pragma once

#include "platform/net/DataTask.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpSessionManager.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// The API client. Never instantiated: every operation is a class operation. Three transport
// operations carry every exchange with the two servers (a GET and a POST to the API server and an
// image upload to the media server); one request builder per server action composes the action's
// address and parameters and hands them to GET or POST, returning the started task.
class NetworkManager
{
public:
    using Parameters = QMap<QString, QString>;
    // The reply object, or nothing when the reply reported an expired session (which the client
    // has then ended itself): a screen takes nothing as neither success nor data.
    using SucceedCallback = std::function<void(const std::optional<QJsonObject>& reply)>;
    using FailedCallback = std::function<void(const HttpError& error)>;

    NetworkManager() = delete;

    static HttpSessionManager* sharedHttpManager();

    static DataTask get(const QString& url, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask post(const QString& url, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask uploadFile(const QByteArray& imageData, const QString& url, SucceedCallback succeed, FailedCallback failed = {});

    static DataTask uploadRequestForUserHeadWithImg(const QByteArray& imageData, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask uploadRequestForLiveWithImg(const QByteArray& imageData, SucceedCallback succeed, FailedCallback failed = {});

    // "<api base><action>/index.do".
    static QString urlForAction(const QString& action);
    // "<media base>media/upload.do?suburl=<folder>&uploadid=<24 random>&token=<token>".
    static QString uploadUrlForFolder(const QString& folder);

    // The form in which a password travels: six random characters from 0-9 and a-z, then the 32
    // lower-case hex digits of the MD5 of the password's UTF-8 bytes.
    static QString passwordTransferForm(const QString& password);

    // The reply reports an expired session: `errorcode` 1, or else `errorid` 1.
    static bool isSessionExpired(const QJsonObject& reply);

private:
    static void endExpiredSession();
};
