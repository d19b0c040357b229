#include "platform/net/HttpSessionManager.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>

#include "platform/foundation/LogText.h"
#include "platform/net/HttpReplyDecoder.h"
#include "platform/net/ReplySizeLimit.h"
#include "platform/ui/Screen.h"

Q_LOGGING_CATEGORY(lcHttp, "mirelo.http", QtInfoMsg)

namespace {

// Set on a reply that the transfer time-out or the reply limit aborted, to tell it from one its
// owner cancelled.
constexpr const char* kTimedOutProperty = "mireloTimedOut";
constexpr const char* kTooLargeProperty = "mireloTooLarge";
constexpr int kMaxLanguages = 6;

// The request's line for the log, secrets masked; built only when the log takes it, since
// masking reads every parameter again and most requests are never logged.
QString logLineFor(QLatin1StringView verb, const QString& url, const HttpSessionManager::Parameters& parameters, const QSet<QString>& secretKeys)
{
    if (!lcHttp().isDebugEnabled())
        return QString();
    return verb + QLatin1Char(' ') + FormEncoder::maskedUrl(url, parameters, secretKeys);
}

// What the request builders send that is a credential or stands for one (the session token, the
// passwords, the verification code, the social account's platform id, the device token of push
// notices, the upload token), and the applicant's details of an activity join.
QSet<QString> defaultSecretKeys()
{
    return { QStringLiteral("se"), QStringLiteral("password"), QStringLiteral("oldPassword"), QStringLiteral("code"), QStringLiteral("uuid"),
        QStringLiteral("deviceToken"), QStringLiteral("device_Token"), QStringLiteral("token"), QStringLiteral("cardId"), QStringLiteral("realName"),
        QStringLiteral("phone"), QStringLiteral("address") };
}

// A header every request carries, as last made, with what it was made from: asking the system for
// its languages and formatting the agent are most of what a request costs here before Qt takes
// it, and they change rarely if ever. Per thread, since picture downloads ask too.
struct UserAgentHeader
{
    QString executable;
    QString version;
    qreal scale = 0;
    QByteArray header;
};

struct LanguageHeader
{
    QStringList preferred;
    QLocale locale;
    QByteArray header;
};

// The Accept-Language header of `preferred`, or of the locale's languages when none are set.
QByteArray languageHeaderFor(const QStringList& preferred)
{
    thread_local LanguageHeader made;
    const QLocale locale;
    if (made.header.isEmpty() || made.preferred != preferred || (preferred.isEmpty() && made.locale != locale))
        made = { preferred, locale, HttpSessionManager::acceptLanguage(preferred.isEmpty() ? locale.uiLanguages() : preferred) };
    return made.header;
}

} // namespace

HttpSessionManager* HttpSessionManager::shared()
{
    static QPointer<HttpSessionManager> instance;
    if (!instance)
        instance = new HttpSessionManager(QCoreApplication::instance());
    return instance;
}

HttpSessionManager::HttpSessionManager(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_contentTypes(defaultAcceptableContentTypes())
    , m_secretKeys(defaultSecretKeys())
{
}

QSet<QString> HttpSessionManager::defaultAcceptableContentTypes()
{
    return { QStringLiteral("text/json"), QStringLiteral("text/html"), QStringLiteral("text/plain"), QStringLiteral("text/xml") };
}

QSet<QString> HttpSessionManager::acceptableContentTypes() const { return m_contentTypes; }

void HttpSessionManager::setAcceptableContentTypes(const QSet<QString>& types) { m_contentTypes = types; }

void HttpSessionManager::setSecretKeys(const QSet<QString>& keys) { m_secretKeys = keys; }

void HttpSessionManager::setTransferTimeout(int milliseconds) { m_transferTimeoutMs = qMax(0, milliseconds); }

void HttpSessionManager::setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = qMax<qint64>(0, bytes); }

QStringList HttpSessionManager::preferredLanguages() const { return m_preferredLanguages.isEmpty() ? QLocale().uiLanguages() : m_preferredLanguages; }

void HttpSessionManager::setPreferredLanguages(const QStringList& languages) { m_preferredLanguages = languages; }

QNetworkAccessManager* HttpSessionManager::networkAccessManager() const { return m_network; }

QByteArray HttpSessionManager::userAgent()
{
    const QString executable = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Mirelo") : QCoreApplication::applicationName();
    const QString version
        = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(MIRELO_VERSION) : QCoreApplication::applicationVersion();
    const qreal scale = Screen::scale();
    thread_local UserAgentHeader made;
    if (made.header.isEmpty() || made.executable != executable || made.version != version || made.scale != scale) {
        // The system's names are read from its files: once, for every request after.
        static const QString system
            = QStringLiteral("%1; %2 %3").arg(QSysInfo::currentCpuArchitecture(), QSysInfo::productType(), QSysInfo::productVersion());
        made = { executable, version, scale, QStringLiteral("%1/%2 (%3; Scale/%4)").arg(executable, version, system).arg(scale, 0, 'f', 2).toUtf8() };
    }
    return made.header;
}

QByteArray HttpSessionManager::acceptLanguage() { return languageHeaderFor(shared()->m_preferredLanguages); }

QByteArray HttpSessionManager::acceptLanguage(const QStringList& preferred)
{
    // The preferred languages, at most six, weighted 1, 0.9, 0.8 ... as the phone client sends them.
    QStringList languages = preferred;
    if (languages.isEmpty())
        languages << QStringLiteral("zh-Hans");
    QStringList weighted;
    for (int i = 0; i < languages.size() && i < kMaxLanguages; ++i) {
        const double q = 1.0 - 0.1 * i;
        weighted << QStringLiteral("%1;q=%2").arg(languages.at(i), QString::number(q, 'g', 1));
    }
    return weighted.join(QStringLiteral(", ")).toUtf8();
}

QNetworkRequest HttpSessionManager::makeRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept-Language", languageHeaderFor(m_preferredLanguages));
    return request;
}

DataTask HttpSessionManager::GET(const QString& url, const Parameters& parameters, Success success, Failure failure)
{
    const QUrl address = QUrl::fromEncoded(FormEncoder::urlWithQuery(url, parameters));
    QNetworkReply* reply = m_network->get(makeRequest(address));
    BodySuccess decoded = decodingJson(std::move(success), failure);
    return track(reply, logLineFor(QLatin1StringView("GET"), url, parameters, m_secretKeys), std::move(decoded), std::move(failure));
}

DataTask HttpSessionManager::GETBody(const QString& url, const Parameters& parameters, BodySuccess success, Failure failure)
{
    const QUrl address = QUrl::fromEncoded(FormEncoder::urlWithQuery(url, parameters));
    QNetworkReply* reply = m_network->get(makeRequest(address));
    return track(reply, logLineFor(QLatin1StringView("GET"), url, parameters, m_secretKeys), std::move(success), std::move(failure));
}

DataTask HttpSessionManager::POST(const QString& url, const Parameters& parameters, Success success, Failure failure)
{
    QNetworkRequest request = makeRequest(QUrl::fromEncoded(url.toUtf8()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_network->post(request, FormEncoder::encode(parameters));
    BodySuccess decoded = decodingJson(std::move(success), failure);
    return track(reply, logLineFor(QLatin1StringView("POST"), url, {}, m_secretKeys), std::move(decoded), std::move(failure));
}

DataTask HttpSessionManager::upload(const QString& url, const UploadPart& part, Success success, Failure failure)
{
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    filePart.setHeader(
        QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(part.name, part.fileName));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
    filePart.setBody(part.data);
    multiPart->append(filePart);

    QNetworkReply* reply = m_network->post(makeRequest(QUrl::fromEncoded(url.toUtf8())), multiPart);
    multiPart->setParent(reply);
    BodySuccess decoded = decodingJson(std::move(success), failure);
    return track(reply, logLineFor(QLatin1StringView("UPLOAD"), url, {}, m_secretKeys), std::move(decoded), std::move(failure));
}

DataTask HttpSessionManager::track(QNetworkReply* reply, const QString& logLine, BodySuccess success, Failure failure)
{
    qCDebug(lcHttp).noquote() << LogText::escaped(logLine);
    watchTransfer(reply);
    limitReplySize(reply);
    // Queued, so that a cancellation from a caller's destructor is answered after the caller is
    // gone rather than in the middle of its destruction.
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, success = std::move(success), failure = std::move(failure)] {
            finish(reply, success, failure);
            reply->deleteLater();
        },
        Qt::QueuedConnection);
    return DataTask(reply);
}

void HttpSessionManager::watchTransfer(QNetworkReply* reply)
{
    if (m_transferTimeoutMs <= 0)
        return;
    // Restarted by every byte that moves either way: a slow transfer is no stalled one.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // A coarse timer may fire a few per cent early: the time-out is a promise not to give up sooner.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(m_transferTimeoutMs);
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kTimedOutProperty, true);
        reply->abort();
    });
    const auto restart = [timer] { timer->start(); };
    connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start();
}

void HttpSessionManager::limitReplySize(QNetworkReply* reply)
{
    if (m_maxReplyBytes <= 0)
        return;
    // The body is read only once the reply has finished, so what the reply holds is all it has
    // received: checked on the headers and on every arrival, not on Qt's progress signal, which
    // comes at most every tenth of a second and never for headers alone. The mark set here tells
    // the abort from the owner's cancel when the reply finishes.
    ReplySizeLimit::apply(reply, m_maxReplyBytes, [reply, limit = m_maxReplyBytes] { reply->setProperty(kTooLargeProperty, limit); });
}

namespace {

void failWith(const HttpSessionManager::Failure& failure, HttpError::Kind kind, int status, const QString& description)
{
    // The description may carry what the server chose (its content type, its status text).
    qCDebug(lcHttp).noquote() << "failed:" << LogText::escaped(description);
    if (failure)
        failure(HttpError::make(kind, status, description));
}

} // namespace

HttpSessionManager::BodySuccess HttpSessionManager::decodingJson(Success success, Failure failure)
{
    return [success = std::move(success), failure = std::move(failure)](const QByteArray& body, int status) {
        const auto decoded = HttpReplyDecoder::decodeJson(body, status);
        if (const HttpError* error = std::get_if<HttpError>(&decoded))
            return failWith(failure, error->kind, error->httpStatus, error->description);
        success(std::get<QJsonValue>(decoded));
    };
}

void HttpSessionManager::finish(QNetworkReply* reply, const BodySuccess& success, const Failure& failure)
{
    const auto fail = [&](HttpError::Kind kind, int status, const QString& description) { failWith(failure, kind, status, description); };

    if (reply->property(kTimedOutProperty).toBool())
        return fail(HttpError::Kind::TimedOut, 0, QStringLiteral("The request timed out"));
    if (const QVariant limit = reply->property(kTooLargeProperty); limit.isValid())
        return fail(HttpError::Kind::TooLarge, 0, QStringLiteral("The reply is longer than %1 bytes").arg(limit.toLongLong()));
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(HttpError::Kind::Cancelled, 0, QStringLiteral("cancelled"));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (statusAttribute.isValid() && (status < 200 || status > 299))
        return fail(HttpError::Kind::Status, status, QStringLiteral("Request failed: status %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return fail(HttpError::Kind::Network, status, reply->errorString());

    if (const auto refused
        = HttpReplyDecoder::refusedContentType(reply->header(QNetworkRequest::ContentTypeHeader).toString(), m_contentTypes, status))
        return fail(refused->kind, refused->httpStatus, refused->description);
    success(ReplySizeLimit::takeBody(reply), status);
}
