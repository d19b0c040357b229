#include "platform/net/HttpSessionManager.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ClockTimer.h"
#include "platform/foundation/LogText.h"
#include "platform/net/HttpReplyDecoder.h"
#include "platform/net/ReplySizeLimit.h"
#include "platform/ui/Screen.h"

Q_LOGGING_CATEGORY(lcHttp, "mirelo.http", QtInfoMsg)

namespace {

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

// The threads that read bodies: those of the reading budget, and the small bodies' lane. They
// outlive the session and nobody waits for them: a parse cannot be stopped, and quitting must not
// wait for one (five replies at the size limit took 7 s).
QThreadPool* newReadingThreads(int count)
{
    auto* made = new QThreadPool;
    made->setMaxThreadCount(count);
    return made;
}

QThreadPool* readingThreads()
{
    static QThreadPool* threads = newReadingThreads(HttpSessionManager::kReadingThreads);
    return threads;
}

QThreadPool* smallReadingThreads()
{
    static QThreadPool* threads = newReadingThreads(HttpSessionManager::kSmallReadingThreads);
    return threads;
}

bool isSmall(qint64 bodyBytes) { return bodyBytes <= HttpSessionManager::kSmallBodyBytes; }

// A reader's outcome; a reader that throws fails its own request, and the thread goes on.
HttpSessionManager::Outcome readGuarded(const HttpSessionManager::Reader& read, const QByteArray& body, int status)
{
    try {
        return read(body, status);
    } catch (const std::bad_alloc&) {
        return HttpError::make(HttpError::Kind::TooLarge, status, QStringLiteral("The reply is too large to read"));
    } catch (...) {
        return HttpError::make(HttpError::Kind::Decoding, status, QStringLiteral("The reply could not be read"));
    }
}

} // namespace

// Between the reading threads and the session: a reading that ends once the session has gone
// (the application quitting) hands its outcome to nobody.
struct HttpSessionManager::HandOver
{
    std::mutex mutex;
    HttpSessionManager* session = nullptr;
};

// One request of the session, from its start until its callback has been called.
struct HttpSessionManager::Request
{
    Request(QNetworkReply* reply, qint64 maxReplyBytes, Success success, Failure failure, Reader read)
        : reply(reply)
        , limit(maxReplyBytes)
        , success(std::move(success))
        , failure(std::move(failure))
        , read(std::move(read))
    {
    }

    // The session's until the callback is called: a task runs until then.
    QNetworkReply* reply;
    ReplySizeLimit limit;
    Success success;
    Failure failure;
    Reader read;
    qint64 lastMovedAt = 0;
    // The bytes moved either way so far: the body sent and the answer received.
    qint64 sent = 0;
    qint64 received = 0;
    bool answerBegun = false;
    // The low-speed stretch under way: when it began (-1 while no bytes are on their way) and the
    // bytes moved by then.
    qint64 stretchFrom = -1;
    qint64 movedAtStretch = 0;

    qint64 moved() const { return sent + received; }
    void beginStretch(qint64 now)
    {
        stretchFrom = now;
        movedAtStretch = moved();
    }
    // Set when a time-out or the size limit aborted the reply, to tell it from the owner's cancel.
    bool timedOut = false;
    bool tooLarge = false;
    // The body to read, once the request has ended, and its status.
    QByteArray body;
    int status = 0;
};

HttpSessionManager* HttpSessionManager::shared()
{
    static HttpSessionManager* instance = nullptr;
    if (!instance) {
        // No child of the application object: a file that could find it there would reach its GET
        // and POST past the client's builders. It goes as the application object starts to go,
        // while its event machinery still runs: the network thread must end before that does.
        instance = new HttpSessionManager;
        qAddPostRoutine([] { delete std::exchange(instance, nullptr); });
    }
    return instance;
}

HttpSessionManager::HttpSessionManager()
    : m_network(new QNetworkAccessManager(this))
    , m_timeOuts(new ClockTimer(this))
    , m_handOver(std::make_shared<HandOver>())
    , m_contentTypes(defaultAcceptableContentTypes())
    , m_secretKeys(defaultSecretKeys())
{
    m_handOver->session = this;
    m_timeOuts->setSingleShot(true);
    // A coarse timer may fire a few per cent early: a time-out is a promise not to give up sooner.
    m_timeOuts->setTimerType(Qt::PreciseTimer);
    connect(m_timeOuts, &ClockTimer::timeout, this, &HttpSessionManager::endOverdue);
}

HttpSessionManager::~HttpSessionManager()
{
    {
        const std::lock_guard lock(m_handOver->mutex);
        m_handOver->session = nullptr;
    }
    // Bodies not yet read are dropped; a reading under way ends on its own, for nobody.
    readingThreads()->clear();
    smallReadingThreads()->clear();
    m_waiting.clear();
    m_readingNow.clear();
    // No callback runs while the replies in flight are aborted, and the network thread ends here.
    for (const std::shared_ptr<Request>& request : std::as_const(m_inFlight))
        request->reply->disconnect(this);
    m_inFlight.clear();
    delete m_network;
    m_network = nullptr;
}

QSet<QString> HttpSessionManager::defaultAcceptableContentTypes()
{
    return { QStringLiteral("text/json"), QStringLiteral("text/html"), QStringLiteral("text/plain"), QStringLiteral("text/xml") };
}

QSet<QString> HttpSessionManager::acceptableContentTypes() const { return m_contentTypes; }

void HttpSessionManager::setAcceptableContentTypes(const QSet<QString>& types) { m_contentTypes = types; }

void HttpSessionManager::setSecretKeys(const QSet<QString>& keys) { m_secretKeys = keys; }

void HttpSessionManager::setTransferTimeout(int milliseconds) { m_transferTimeoutMs = qMax(0, milliseconds); }

void HttpSessionManager::setLowSpeedLimit(qint64 bytesPerSecond, int milliseconds)
{
    m_lowSpeedBytesPerSecond = qMax<qint64>(0, bytesPerSecond);
    m_lowSpeedTimeMs = qMax(1, milliseconds);
}

void HttpSessionManager::setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = qMax<qint64>(0, bytes); }

QStringList HttpSessionManager::preferredLanguages() const { return m_preferredLanguages.isEmpty() ? QLocale().uiLanguages() : m_preferredLanguages; }

void HttpSessionManager::setPreferredLanguages(const QStringList& languages) { m_preferredLanguages = languages; }

QNetworkAccessManager* HttpSessionManager::networkAccessManager() const { return m_network; }

qint64 HttpSessionManager::heldBytes(const QNetworkReply* reply) const
{
    const std::shared_ptr<Request> request = m_inFlight.value(reply);
    return request ? request->limit.held(reply) : 0;
}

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
    return track(reply, logLineFor(QLatin1StringView("GET"), url, parameters, m_secretKeys), false, std::move(success), std::move(failure));
}

DataTask HttpSessionManager::GETReading(const QString& url, const Parameters& parameters, Reader read, Success success, Failure failure)
{
    const QUrl address = QUrl::fromEncoded(FormEncoder::urlWithQuery(url, parameters));
    QNetworkReply* reply = m_network->get(makeRequest(address));
    return track(reply, logLineFor(QLatin1StringView("GET"), url, parameters, m_secretKeys), false, std::move(success), std::move(failure),
        std::move(read));
}

DataTask HttpSessionManager::POST(const QString& url, const Parameters& parameters, Success success, Failure failure)
{
    QNetworkRequest request = makeRequest(QUrl::fromEncoded(url.toUtf8()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_network->post(request, FormEncoder::encode(parameters));
    return track(reply, logLineFor(QLatin1StringView("POST"), url, {}, m_secretKeys), true, std::move(success), std::move(failure));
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
    return track(reply, logLineFor(QLatin1StringView("UPLOAD"), url, {}, m_secretKeys), true, std::move(success), std::move(failure));
}

DataTask HttpSessionManager::track(QNetworkReply* reply, const QString& logLine, bool hasBody, Success success, Failure failure, Reader read)
{
    qCDebug(lcHttp).noquote() << LogText::escaped(logLine);
    if (!read)
        read = &HttpReplyDecoder::decodeJson;
    const auto request = std::make_shared<Request>(reply, m_maxReplyBytes, std::move(success), std::move(failure), std::move(read));
    request->lastMovedAt = Clock::now();
    m_inFlight.insert(reply, request);
    scheduleTimeOuts();
    // The low-speed stretches count while bytes are on their way: from the first of the body sent
    // until its last, and from the answer's headers until its end. In between, the server has yet
    // to answer, which the transfer time-out alone watches.
    const auto answerBegins = [this, request] {
        if (request->answerBegun)
            return;
        request->answerBegun = true;
        request->beginStretch(Clock::now());
        scheduleTimeOuts();
    };

    // The body is read only once the reply has finished, so what the reply holds is all it has
    // received: checked on the headers and on every arrival, not on Qt's progress signal, which
    // comes at most every tenth of a second and never for headers alone. A request pays for this
    // with no object and no queued call of its own: its state is this one record.
    const bool limited = m_maxReplyBytes > 0;
    const auto passLimit = [request] {
        if (request->tooLarge)
            return;
        request->tooLarge = true;
        if (request->reply->isRunning())
            request->reply->abort();
    };
    if (limited) {
        request->limit.start(reply);
        // Qt hands a request with a body the read buffer's size only once it has started, on the
        // event loop's next turn: it is given again then, before any of the answer. A GET has
        // started already.
        if (hasBody)
            QMetaObject::invokeMethod(
                reply, [request] { request->limit.start(request->reply); }, Qt::QueuedConnection);
    }
    connect(reply, &QNetworkReply::metaDataChanged, this, [request, limited, passLimit, answerBegins] {
        answerBegins();
        if (limited && request->limit.announcedPasses(request->reply))
            passLimit();
    });
    connect(reply, &QNetworkReply::readyRead, this, [request, limited, passLimit, answerBegins] {
        request->lastMovedAt = Clock::now();
        answerBegins();
        if (limited && !request->limit.takeArrival(request->reply))
            return passLimit();
        request->received = request->limit.held(request->reply);
    });
    // What is sent counts as moving too: a large upload on a slow link is no stalled transfer.
    if (hasBody)
        connect(reply, &QNetworkReply::uploadProgress, this, [this, request](qint64 sent, qint64 total) {
            if (sent <= request->sent)
                return;
            request->lastMovedAt = Clock::now();
            request->sent = sent;
            const bool allSent = total >= 0 && sent >= total;
            if (!request->answerBegun && allSent)
                request->stretchFrom = -1;
            else if (request->stretchFrom < 0 && !allSent)
                request->beginStretch(request->lastMovedAt);
            else
                return;
            scheduleTimeOuts();
        });
    // Queued, so that a cancellation from a caller's destructor is answered after the caller is
    // gone rather than in the middle of its destruction.
    connect(
        reply, &QNetworkReply::finished, this, [this, request] { finish(request); }, Qt::QueuedConnection);
    return DataTask(reply);
}

void HttpSessionManager::scheduleTimeOuts()
{
    qint64 earliest = -1;
    for (const std::shared_ptr<Request>& request : std::as_const(m_inFlight)) {
        if (!request->reply->isRunning())
            continue;
        if (m_transferTimeoutMs > 0) {
            const qint64 due = request->lastMovedAt + m_transferTimeoutMs;
            earliest = earliest < 0 ? due : qMin(earliest, due);
        }
        if (m_lowSpeedBytesPerSecond > 0 && request->stretchFrom >= 0) {
            const qint64 due = request->stretchFrom + m_lowSpeedTimeMs;
            earliest = earliest < 0 ? due : qMin(earliest, due);
        }
    }
    if (earliest < 0) {
        m_timeOuts->stop();
        return;
    }
    // Moves made since the timer was set only push a transfer's time-out later: it is looked at
    // again when the timer fires.
    const int wait = int(std::clamp<qint64>(earliest - Clock::now(), 0, std::numeric_limits<int>::max()));
    if (!m_timeOuts->isActive() || m_timeOuts->remainingTime() > wait)
        m_timeOuts->start(wait);
}

void HttpSessionManager::endOverdue()
{
    const qint64 now = Clock::now();
    QList<QNetworkReply*> overdue;
    for (const std::shared_ptr<Request>& request : std::as_const(m_inFlight)) {
        if (!request->reply->isRunning())
            continue;
        const bool stalled = m_transferTimeoutMs > 0 && now - request->lastMovedAt >= m_transferTimeoutMs;
        bool slow = false;
        if (m_lowSpeedBytesPerSecond > 0 && request->stretchFrom >= 0 && now - request->stretchFrom >= m_lowSpeedTimeMs) {
            // The floor over the stretch as it ran, which a late timer may have made longer.
            slow = (request->moved() - request->movedAtStretch) * 1000 < m_lowSpeedBytesPerSecond * (now - request->stretchFrom);
            request->beginStretch(now);
        }
        if (stalled || slow) {
            request->timedOut = true;
            overdue << request->reply;
        }
    }
    // Aborted after the walk: an abort finishes its reply at once.
    for (QNetworkReply* reply : std::as_const(overdue))
        reply->abort();
    scheduleTimeOuts();
}

namespace {

void failWith(const HttpSessionManager::Failure& failure, HttpError::Kind kind, int status, const QString& description)
{
    const HttpError error = HttpError::make(kind, status, description);
    qCDebug(lcHttp) << "failed:" << error;
    if (failure)
        failure(error);
}

} // namespace

std::optional<HttpError> HttpSessionManager::failureOf(const Request& request) const
{
    const QNetworkReply* reply = request.reply;
    if (request.timedOut)
        return HttpError::make(HttpError::Kind::TimedOut, 0, QStringLiteral("The request timed out"));
    if (request.tooLarge)
        return HttpError::make(HttpError::Kind::TooLarge, 0, QStringLiteral("The reply is longer than %1 bytes").arg(request.limit.maxBytes()));
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return HttpError::make(HttpError::Kind::Cancelled, 0, QStringLiteral("cancelled"));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (statusAttribute.isValid() && (status < 200 || status > 299))
        return HttpError::make(HttpError::Kind::Status, status, QStringLiteral("Request failed: status %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return HttpError::make(HttpError::Kind::Network, status, reply->errorString());
    return HttpReplyDecoder::refusedContentType(reply->header(QNetworkRequest::ContentTypeHeader).toString(), m_contentTypes, status);
}

void HttpSessionManager::finish(const std::shared_ptr<Request>& request)
{
    m_inFlight.remove(request->reply);
    scheduleTimeOuts();
    if (std::optional<HttpError> failed = failureOf(*request))
        return deliver(request, std::move(*failed));
    const QVariant statusAttribute = request->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    request->status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    request->body = request->limit.maxBytes() > 0 ? request->limit.takeAll(request->reply) : request->reply->readAll();
    if (isSmall(request->body.size()))
        return startReading(request);
    m_waiting.push_back(request);
    startReadings();
}

void HttpSessionManager::startReadings()
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        const qint64 bytes = (*it)->body.size();
        if (m_bytesReading > 0 && m_bytesReading + bytes > kReadingBudgetBytes) {
            ++it;
            continue;
        }
        const std::shared_ptr<Request> request = *it;
        it = m_waiting.erase(it);
        startReading(request);
    }
}

void HttpSessionManager::startReading(const std::shared_ptr<Request>& request)
{
    const bool small = isSmall(request->body.size());
    if (!small)
        m_bytesReading += request->body.size();
    m_readingNow.insert(request.get(), request);
    // The thread gets the body, the reader and a token of the request, nothing that belongs to the
    // main thread: a reading left running at quitting frees only what is its own.
    QThreadPool* threads = small ? smallReadingThreads() : readingThreads();
    threads->start([handOver = m_handOver, token = request.get(), read = request->read, body = request->body, status = request->status] {
        Outcome outcome = readGuarded(read, body, status);
        const std::lock_guard lock(handOver->mutex);
        if (HttpSessionManager* session = handOver->session)
            QMetaObject::invokeMethod(
                session, [session, token, outcome = std::move(outcome)]() mutable { session->readingEnded(token, std::move(outcome)); },
                Qt::QueuedConnection);
    });
}

void HttpSessionManager::readingEnded(const Request* token, Outcome outcome)
{
    const std::shared_ptr<Request> request = m_readingNow.take(token);
    if (!request)
        return;
    const qint64 readBytes = request->body.size();
    request->body = QByteArray();
    if (!isSmall(readBytes)) {
        m_bytesReading -= readBytes;
        startReadings();
    }
    deliver(request, std::move(outcome), readBytes);
}

void HttpSessionManager::deliver(const std::shared_ptr<Request>& request, Outcome outcome, qint64 readBytes)
{
    const bool cancelledByOwner = DataTask::wasCancelledLate(request->reply);
    // Let go before the callback: its task has ended, and the callback may start another.
    delete request->reply;
    request->reply = nullptr;
    if (const HttpError* error = std::get_if<HttpError>(&outcome)) {
        // An owner that cancelled wants no reply: its task ends cancelled, whatever failed.
        if (cancelledByOwner)
            return failWith(request->failure, HttpError::Kind::Cancelled, 0, QStringLiteral("cancelled"));
        return failWith(request->failure, error->kind, error->httpStatus, error->description);
    }
    request->success(std::get<QJsonValue>(outcome), cancelledByOwner);
    // The owner's callbacks end here, on the thread that made them and called them, whatever they
    // hold: a callback's captures may be objects of this thread.
    request->success = {};
    request->failure = {};
    if (readBytes < kFreedOffTheMainThreadBytes)
        return;
    // A reply at the size limit is read into some hundred thousand values, and the reader may hold
    // what was made of them (a list's records) for the owner to share: freeing them takes the main
    // thread a frame or more. The request is over; its data goes on a pool thread.
    QThreadPool::globalInstance()->start([value = std::get<QJsonValue>(std::move(outcome)), read = std::exchange(request->read, {})]() mutable {
        value = QJsonValue();
        read = {};
    });
}
