#include "core/network/NetworkManager.h"

#include "core/config/AppConfig.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/RandomText.h"

namespace {

const QString kHeadImageFolder = QStringLiteral("vevaravur/user/headimg");
const QString kLivePictureFolder = QStringLiteral("vevaravur/livepic_img");

void failWith(const std::function<void(const HttpError&)>& failed, const QString& description)
{
    if (!failed)
        return;
    failed(HttpError::make(HttpError::Kind::Decoding, 200, description));
}

const QString kNotAnObject = QStringLiteral("The reply is not a JSON object");
// The parameter in which a request carries the session token.
const QString kSessionKey = QStringLiteral("se");

// What a GET does with its reply's envelope. `session` is the token the request carried.
void takeEnvelope(const QJsonObject& envelope, const QString& session, const NetworkManager::SucceedCallback& succeed,
    const std::function<void(const HttpError&)>& failed, ApiEvents* events)
{
    if (!ApiReply::reportsExpiredSession(envelope)) {
        succeed(ApiReply::fromEnvelope(envelope));
        return;
    }
    // The request fails first, so that its owner ends what the request began; the failure reports
    // nothing of its own (`RequestFailure`). Then the session ends for everyone: only the session
    // the request was asked with, though. A late reply of a session that has ended since (a
    // logout, another login, a login under way) ends nothing else. A request asked with no session
    // cannot tell, and ends the current one.
    if (failed)
        failed(HttpError::make(HttpError::Kind::SessionExpired, 200, QStringLiteral("The session has expired")));
    if (session.isEmpty() || LoginInfo::isCurrentSession(session))
        emit events->sessionExpired();
}

} // namespace

HttpSessionManager* NetworkManager::transport() { return HttpSessionManager::shared(); }

ApiEvents* NetworkManager::events() { return ApiEvents::shared(); }

DataTask NetworkManager::transportGet(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed)
{
    return transport()->GET(
        url, parameters,
        [succeed, failed, session = parameters.value(kSessionKey)](const QJsonValue& reply) {
            if (!reply.isObject())
                return failWith(failed, kNotAnObject);
            takeEnvelope(reply.toObject(), session, succeed, failed, events());
        },
        failed);
}

DataTask NetworkManager::transportPost(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed)
{
    // POST replies are taken as they come: no session-expired test.
    return transport()->POST(
        url, parameters,
        [succeed, failed](const QJsonValue& reply) {
            if (!reply.isObject())
                return failWith(failed, kNotAnObject);
            succeed(ApiReply::fromEnvelope(reply.toObject()));
        },
        failed);
}

DataTask NetworkManager::transportUpload(const QByteArray& imageData, const QString& url, SucceedCallback succeed, TransportFailed failed)
{
    HttpSessionManager::UploadPart part;
    part.data = imageData;
    part.name = QStringLiteral("file");
    part.fileName = QStringLiteral("image.png");
    part.contentType = QStringLiteral("image/*");
    // A failed upload is never handed to the success callback as if it were a reply: without a
    // failure callback it simply ends.
    return transport()->upload(
        url, part,
        [succeed, failed](const QJsonValue& reply) {
            if (!reply.isObject())
                return failWith(failed, QStringLiteral("The upload reply is not a JSON object"));
            succeed(ApiReply::fromEnvelope(reply.toObject()));
        },
        failed);
}

SendRequest NetworkManager::uploadRequestForUserHeadWithImg(const QByteArray& imageData)
{
    return SendRequest([imageData, url = uploadUrlForFolder(kHeadImageFolder)](SucceedCallback succeed, TransportFailed failed) {
        return transportUpload(imageData, url, std::move(succeed), std::move(failed));
    });
}

SendRequest NetworkManager::uploadRequestForLiveWithImg(const QByteArray& imageData)
{
    return SendRequest([imageData, url = uploadUrlForFolder(kLivePictureFolder)](SucceedCallback succeed, TransportFailed failed) {
        return transportUpload(imageData, url, std::move(succeed), std::move(failed));
    });
}

QString NetworkManager::urlForAction(const QString& action) { return QStringLiteral("%1%2/index.do").arg(AppConfig::apiBase(), action); }

QString NetworkManager::uploadUrlForFolder(const QString& folder)
{
    return QStringLiteral("%1%2suburl=%3&uploadid=%4&token=%5")
        .arg(AppConfig::mediaBase(), QStringLiteral("media/upload.do?"), folder, RandomText::upperCase(24), AppConfig::uploadToken());
}

QString NetworkManager::passwordTransferForm(const QString& password) { return RandomText::lowerCase(6) + Digest::md5Hex(password); }

DataTask NetworkManager::getAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed)
{
    return transportGet(urlForAction(action), parameters, std::move(succeed), std::move(failed));
}

SendRequest NetworkManager::getSend(const QString& action, const Parameters& parameters)
{
    return SendRequest([url = urlForAction(action), parameters](SucceedCallback succeed, TransportFailed failed) {
        return transportGet(url, parameters, std::move(succeed), std::move(failed));
    });
}

SendRequest NetworkManager::postSend(const QString& action, const Parameters& parameters)
{
    return SendRequest([url = urlForAction(action), parameters](SucceedCallback succeed, TransportFailed failed) {
        return transportPost(url, parameters, std::move(succeed), std::move(failed));
    });
}

QString NetworkManager::session() { return LoginInfo::sharedInstance().session(); }
