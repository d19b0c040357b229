#include "core/network/NetworkManager.h"

#include "core/config/AppConfig.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/RandomText.h"
#include "platform/net/HttpReplyDecoder.h"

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

// The session a request was asked in: the generation current when it started, and the token it
// carried, if any.
struct AskedIn
{
    quint64 generation = 0;
    QString token;

    static AskedIn now(const NetworkManager::Parameters& parameters) { return { LoginInfo::sessionGeneration(), parameters.value(kSessionKey) }; }

    // Whether an expiry reported to the request speaks of the current session. Only a request
    // started in the current generation can: a late reply of a session that has ended since (a
    // logout, another login, a login under way) speaks of nobody now, whether the request carried
    // a token or not. A token held from before and sent in the current generation speaks of that
    // older session alone.
    bool isCurrent() const { return generation == LoginInfo::sessionGeneration() && (token.isEmpty() || LoginInfo::isCurrentSession(token)); }

    // Whether the request was asked for a user who is no longer logged in: it carried a session
    // token that is not the session any more (a logout, an expiry, another login). A request that
    // carried none asked for nobody in particular, and its reply is anybody's.
    bool sessionEnded() const { return !token.isEmpty() && !LoginInfo::isCurrentSession(token); }
};

// The reads in flight that carried a session token. When the session changes, those of a session
// that has ended are cancelled at once: nothing of what they bring is shown to the next user, and
// their owners end what they began (a cancelled request runs the first part of its failure
// alone). Only reads are kept here: a send (a form's submit, a follow, a payment) already asked
// goes on to the server, and its reply reaches its owner, which judges it for the account it was
// sent for.
class ReadsOfTheSession
{
public:
    static void keep(const DataTask& task, const AskedIn& asked)
    {
        if (asked.token.isEmpty() || task.isNull())
            return;
        static const bool observing = [] {
            LoginInfo::whenSessionChanges(&ReadsOfTheSession::endThoseOfEndedSessions);
            return true;
        }();
        Q_UNUSED(observing);
        held().removeIf([](const Held& read) { return read.task.isNull(); });
        held().append({ task, asked });
    }

private:
    struct Held
    {
        DataTask task;
        AskedIn asked;
    };

    static QList<Held>& held()
    {
        static QList<Held> reads;
        return reads;
    }

    static void endThoseOfEndedSessions()
    {
        // Taken out first: a cancellation may start another read.
        QList<DataTask> ended;
        held().removeIf([&ended](const Held& read) {
            if (read.task.isNull())
                return true;
            if (!read.asked.sessionEnded())
                return false;
            ended.append(read.task);
            return true;
        });
        for (DataTask& task : ended)
            task.cancel();
    }
};

// What a GET does with its reply's envelope; `read`, the reply already read from it where there is
// one.
void takeEnvelope(const QJsonObject& envelope, const AskedIn& asked, const NetworkManager::SucceedCallback& succeed,
    const std::function<void(const HttpError&)>& failed, ApiEvents* events, const ApiReply* read = nullptr)
{
    if (!ApiReply::reportsExpiredSession(envelope))
        return succeed(read ? *read : ApiReply::fromEnvelope(envelope));
    // Judged as the reply comes, before its owner acts on it.
    const bool current = asked.isCurrent();
    // The request fails first, so that its owner ends what the request began; the failure reports
    // nothing of its own (`RequestFailure`). Then the session ends for everyone, when it is the
    // session the request was asked in.
    if (failed)
        failed(HttpError::make(HttpError::Kind::SessionExpired, 200, QStringLiteral("The session has expired")));
    if (current)
        emit events->sessionExpired();
}

// The callbacks of a reply's owner. An owner that cancelled once the reply had come in hears of
// the cancel alone, however the reply reads; the client still reads it for the session.
struct Owner
{
    NetworkManager::SucceedCallback succeed;
    std::function<void(const HttpError&)> failed;

    static Owner of(bool cancelled, const NetworkManager::SucceedCallback& succeed, const std::function<void(const HttpError&)>& failed)
    {
        if (!cancelled)
            return { succeed, failed };
        const auto cancel = [failed] {
            if (failed)
                failed(HttpError::make(HttpError::Kind::Cancelled, 0, QStringLiteral("cancelled")));
        };
        return { [cancel](const ApiReply&) { cancel(); }, [cancel](const HttpError&) { cancel(); } };
    }
};

} // namespace

HttpSessionManager* NetworkManager::transport() { return HttpSessionManager::shared(); }

ApiEvents* NetworkManager::events() { return ApiEvents::shared(); }

DataTask NetworkManager::transportGet(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed)
{
    return transport()->GET(
        url, parameters,
        [succeed, failed, asked = AskedIn::now(parameters)](const QJsonValue& reply, bool cancelled) {
            const Owner owner = Owner::of(cancelled, succeed, failed);
            if (!reply.isObject())
                return failWith(owner.failed, kNotAnObject);
            takeEnvelope(reply.toObject(), asked, owner.succeed, owner.failed, events());
        },
        failed);
}

DataTask NetworkManager::transportGetRead(
    const QString& url, const Parameters& parameters, EnvelopeReader read, SucceedCallback succeed, TransportFailed failed)
{
    // Everything is read where every body is read: the caller's reader, and where it leaves the
    // body, the client's own decoding and what the caller takes of the envelope so decoded (a list
    // at the size limit takes a second to decode and make into records). The main thread is
    // handed the envelope alone.
    HttpSessionManager::Reader reader = [read = std::move(read)](const QByteArray& body, int status) -> HttpSessionManager::Outcome {
        if (const std::optional<QJsonObject> envelope = read.read(body))
            return QJsonValue(*envelope);
        HttpSessionManager::Outcome outcome = HttpReplyDecoder::decodeJson(body, status);
        QJsonValue* value = std::get_if<QJsonValue>(&outcome);
        if (!read.takeDecoded || !value || !value->isObject() || ApiReply::reportsExpiredSession(value->toObject()))
            return outcome;
        // Taken out of the value first, so that what the caller changes is not copied.
        QJsonObject envelope = std::exchange(*value, QJsonValue()).toObject();
        read.takeDecoded(envelope);
        return QJsonValue(envelope);
    };
    return transport()->GETReading(
        url, parameters, std::move(reader),
        [succeed, failed, asked = AskedIn::now(parameters)](const QJsonValue& reply, bool cancelled) {
            const Owner owner = Owner::of(cancelled, succeed, failed);
            if (!reply.isObject())
                return failWith(owner.failed, kNotAnObject);
            takeEnvelope(reply.toObject(), asked, owner.succeed, owner.failed, events());
        },
        failed);
}

DataTask NetworkManager::transportGetMaking(
    const QString& url, const Parameters& parameters, RecordsMaker make, SucceedCallback succeed, TransportFailed failed)
{
    // The reader reads the body as every reply's is read, then makes the records of a reply its
    // owner will take; the main thread takes that reply as it was made. A maker that throws (out
    // of memory) fails its own request, as a reader that throws does.
    auto made = std::make_shared<std::optional<ApiReply>>();
    HttpSessionManager::Reader read = [make = std::move(make), made](const QByteArray& body, int status) -> HttpSessionManager::Outcome {
        HttpSessionManager::Outcome outcome = HttpReplyDecoder::decodeJson(body, status);
        const QJsonValue* value = std::get_if<QJsonValue>(&outcome);
        if (value && value->isObject() && !ApiReply::reportsExpiredSession(value->toObject())) {
            ApiReply reply = ApiReply::fromEnvelope(value->toObject());
            make(reply);
            *made = std::move(reply);
        }
        return outcome;
    };
    return transport()->GETReading(
        url, parameters, std::move(read),
        [succeed, failed, made, asked = AskedIn::now(parameters)](const QJsonValue& reply, bool cancelled) {
            const Owner owner = Owner::of(cancelled, succeed, failed);
            if (!reply.isObject())
                return failWith(owner.failed, kNotAnObject);
            takeEnvelope(reply.toObject(), asked, owner.succeed, owner.failed, events(), made->has_value() ? &**made : nullptr);
        },
        failed);
}

DataTask NetworkManager::transportPost(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed)
{
    // POST replies are taken as they come: no session-expired test.
    return transport()->POST(
        url, parameters,
        [succeed, failed](const QJsonValue& reply, bool cancelled) {
            const Owner owner = Owner::of(cancelled, succeed, failed);
            if (!reply.isObject())
                return failWith(owner.failed, kNotAnObject);
            owner.succeed(ApiReply::fromEnvelope(reply.toObject()));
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
        [succeed, failed](const QJsonValue& reply, bool cancelled) {
            const Owner owner = Owner::of(cancelled, succeed, failed);
            if (!reply.isObject())
                return failWith(owner.failed, QStringLiteral("The upload reply is not a JSON object"));
            owner.succeed(ApiReply::fromEnvelope(reply.toObject()));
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
    const DataTask task = transportGet(urlForAction(action), parameters, std::move(succeed), std::move(failed));
    ReadsOfTheSession::keep(task, AskedIn::now(parameters));
    return task;
}

DataTask NetworkManager::getActionMaking(
    const QString& action, const Parameters& parameters, RecordsMaker make, SucceedCallback succeed, FailedCallback failed)
{
    if (!make)
        return getAction(action, parameters, std::move(succeed), std::move(failed));
    const DataTask task = transportGetMaking(urlForAction(action), parameters, std::move(make), std::move(succeed), std::move(failed));
    ReadsOfTheSession::keep(task, AskedIn::now(parameters));
    return task;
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
