#pragma once

#include "platform/net/DataTask.h"
#include "platform/net/FormEncoder.h"
#include "platform/net/HttpError.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ClockTimer;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one HTTP session of the process. It sends GET requests with the parameters in the query,
// POST requests with a form body and multipart uploads, and decodes each answer as JSON. An
// answer counts only with a status of 200 to 299 and one of the accepted content types; every
// callback runs on the main thread, after the call that started the task has returned. A failure
// is delivered as soon as the request ends; a body is read as JSON off the main thread (a reply at
// the size limit takes seconds to read) and delivered as soon as it has been read, whatever other
// replies are still being read: a small reply never waits behind a large one. What is read at once
// is held to a budget of body bytes, since a body holds some ten times its size while it is read.
//
// It is the API client's transport and the client's alone: a file that reached it could start any
// action past the client's builders and their rules of reads and sends. (The picture loader has a
// transport of its own.)
class HttpSessionManager : public QObject
{
    Q_OBJECT
public:
    using Parameters = FormEncoder::Parameters;
    // The reply, and whether the task's owner cancelled it once the reply had come in. The reply
    // of a cancelled task is handed over all the same, for what it says beyond its owner's request
    // (the API client reads an expired session in it); its owner hears of the cancel alone.
    using Success = std::function<void(const QJsonValue& reply, bool cancelledByOwner)>;
    using Failure = std::function<void(const HttpError& error)>;
    // What reads an accepted body, off the main thread: JSON, unless a request says otherwise. A
    // reader that throws fails its own request and nothing else: out of memory (std::bad_alloc)
    // as too large to read (TooLarge), anything else as a body that could not be read (Decoding).
    // The reader is run, and may be let go, on a reading thread: it holds what it makes of the
    // body, never a callback of the owner's. The owner's callbacks end on the main thread.
    using Outcome = std::variant<QJsonValue, HttpError>;
    using Reader = std::function<Outcome(const QByteArray& body, int status)>;

    struct UploadPart
    {
        QByteArray data;
        QString name;
        QString fileName;
        QString contentType;
    };

    DataTask GET(const QString& url, const Parameters& parameters, Success success, Failure failure);
    // A GET whose accepted body `read` reads, off the main thread, in place of the JSON reader: for
    // a caller that reads it in a way of its own (a reply too long to be parsed whole before
    // anything is shown), or makes more of it there (a list's records).
    DataTask GETReading(const QString& url, const Parameters& parameters, Reader read, Success success, Failure failure);
    DataTask POST(const QString& url, const Parameters& parameters, Success success, Failure failure);
    DataTask upload(const QString& url, const UploadPart& part, Success success, Failure failure);

    // "text/json", "text/html", "text/plain" and "text/xml" by default.
    static QSet<QString> defaultAcceptableContentTypes();
    QSet<QString> acceptableContentTypes() const;
    void setAcceptableContentTypes(const QSet<QString>& types);

    // Parameter names whose values never appear in a log line: by default the session token,
    // the passwords, the verification code, the social account's platform id, the device (push)
    // token, the upload token and the applicant's name, phone, address and identity-card number of
    // an activity join.
    void setSecretKeys(const QSet<QString>& keys);

    // A request or upload on which no byte moves for this long ends with the kind TimedOut; the
    // HTTP client alone would wait forever. 60 s unless set; 0 waits forever.
    static constexpr int kDefaultTransferTimeoutMs = 60000;
    int transferTimeout() const { return m_transferTimeoutMs; }
    void setTransferTimeout(int milliseconds);

    // A transfer whose bytes move slower than a floor over a stretch ends with the kind TimedOut, as
    // curl's low-speed limit ends one: a link that keeps moving loads however long it takes (the
    // star directory's 1.5 MB over a link of 10 KB/s takes two and a half minutes), and a server
    // that sends one byte now and then, which the transfer time-out never sees stalled, cannot
    // hold a request for ever. A stretch counts while bytes are on their way, the request's body
    // going out or the answer coming in, not while the server has yet to answer (the transfer
    // time-out's), and starts again as each stretch is passed. 1 KB/s over 30 s unless set; a floor
    // of 0 sets none. Both time-outs follow the Clock.
    static constexpr qint64 kDefaultLowSpeedBytesPerSecond = 1024;
    static constexpr int kDefaultLowSpeedTimeMs = 30000;
    qint64 lowSpeedBytesPerSecond() const { return m_lowSpeedBytesPerSecond; }
    int lowSpeedTime() const { return m_lowSpeedTimeMs; }
    void setLowSpeedLimit(qint64 bytesPerSecond, int milliseconds);

    // A reply body longer than this ends its request with the kind TooLarge as soon as the
    // length its headers announce passes it (before any of the body comes) or the bytes received
    // do (at the arrival that passes it): a server that streams or trickles without end cannot
    // fill the memory. 16 MiB unless set, more than ten times the largest reply the server sends
    // (the star directory's); 0 sets no limit.
    static constexpr qint64 kDefaultMaxReplyBytes = 16 * 1024 * 1024;
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes);

    // The body bytes read at once: a reply at the size limit and a few megabytes of others beside
    // it. A body is read when it fits beside those being read, or when none is (so that a body
    // past the budget is read too, alone); those that wait are read as room frees, each as soon as
    // it fits, a smaller one before a larger one that came first. Read on a few threads of their own.
    static constexpr qint64 kReadingBudgetBytes = kDefaultMaxReplyBytes + 4 * 1024 * 1024;
    static constexpr int kReadingThreads = 4;
    // A body this short is read in a lane of its own, outside the budget, on threads that read
    // nothing longer: its reading takes a moment, so a small reply is delivered as soon as it has
    // come, however many large bodies are read or wait for room.
    static constexpr qint64 kSmallBodyBytes = 128 * 1024;
    static constexpr int kSmallReadingThreads = 2;

    // The user's preferred languages, first the most preferred; the system's when none are set.
    QStringList preferredLanguages() const;
    void setPreferredLanguages(const QStringList& languages);

    QNetworkAccessManager* networkAccessManager() const;
    // The body bytes a reply of this session holds now, 0 once it has ended.
    qint64 heldBytes(const QNetworkReply* reply) const;

    // The headers every request carries, in the phone client's forms.
    static QByteArray userAgent();
    // The header of the shared session's preferred languages.
    static QByteArray acceptLanguage();
    // At most six languages, weighted 1, 0.9, 0.8 ... in the order given.
    static QByteArray acceptLanguage(const QStringList& languages);

private:
    // The API client's own way to the session; the tests reach it through the client's test door.
    friend class NetworkManager;

    // Made on first use; lives until the application object starts to go, outside its tree of
    // children, where any file could find it.
    static HttpSessionManager* shared();

    struct Request;
    struct HandOver;

    HttpSessionManager();
    // Quitting: what waits to be read is dropped and a reading under way is left to itself, its
    // outcome handed to nobody; the network thread ends.
    ~HttpSessionManager() override;
    QNetworkRequest makeRequest(const QUrl& url) const;
    DataTask track(QNetworkReply* reply, const QString& logLine, bool hasBody, Success success, Failure failure, Reader read = {});
    void finish(const std::shared_ptr<Request>& request);
    // What ended the request before its body could be read, if anything did.
    std::optional<HttpError> failureOf(const Request& request) const;
    // Starts reading every waiting body that fits the budget, in the order they came; one that
    // does not fit waits without holding up a smaller one behind it.
    void startReadings();
    void startReading(const std::shared_ptr<Request>& request);
    void readingEnded(const Request* token, Outcome outcome);
    // Calls the request's callback and lets its reply go; the callbacks end here, on the main
    // thread. `readBytes`: the size of the body the outcome was read from.
    void deliver(const std::shared_ptr<Request>& request, Outcome outcome, qint64 readBytes = 0);
    // What was read from a body at least this long (the outcome and the reader, which holds what it
    // made) is freed off the main thread once delivered.
    static constexpr qint64 kFreedOffTheMainThreadBytes = 1024 * 1024;
    // The one timer of both time-outs, set to the earliest moment a request in flight may end.
    void scheduleTimeOuts();
    void endOverdue();

    QNetworkAccessManager* m_network = nullptr;
    ClockTimer* m_timeOuts = nullptr;
    // The requests in flight, by reply; those whose bodies wait for room in the reading budget, in
    // the order they came; and those being read, with the bytes they hold.
    QHash<const QNetworkReply*, std::shared_ptr<Request>> m_inFlight;
    std::deque<std::shared_ptr<Request>> m_waiting;
    QHash<const Request*, std::shared_ptr<Request>> m_readingNow;
    qint64 m_bytesReading = 0;
    std::shared_ptr<HandOver> m_handOver;
    QSet<QString> m_contentTypes;
    QSet<QString> m_secretKeys;
    QStringList m_preferredLanguages;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    qint64 m_lowSpeedBytesPerSecond = kDefaultLowSpeedBytesPerSecond;
    int m_lowSpeedTimeMs = kDefaultLowSpeedTimeMs;
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
};
