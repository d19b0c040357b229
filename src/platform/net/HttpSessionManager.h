#pragma once

#include "platform/net/DataTask.h"
#include "platform/net/FormEncoder.h"
#include "platform/net/HttpError.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QThreadPool>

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
// callback runs on the main thread, after the call that started the task has returned, in the
// order the requests ended. A body is read as JSON off the main thread (a reply at the size limit
// takes seconds to read), one at a time, so that no reply holds the UI up and only one reading's
// memory is spent at once.
//
// It is the API client's transport and the client's alone: a file that reached it could start any
// action past the client's builders and their rules of reads and sends. (The picture loader has a
// transport of its own.)
class HttpSessionManager : public QObject
{
    Q_OBJECT
public:
    using Parameters = FormEncoder::Parameters;
    using Success = std::function<void(const QJsonValue& reply)>;
    using Failure = std::function<void(const HttpError& error)>;
    // The body of a reply whose status and content type were accepted, and the status a failure
    // to read it should carry.
    using BodySuccess = std::function<void(const QByteArray& body, int status)>;

    struct UploadPart
    {
        QByteArray data;
        QString name;
        QString fileName;
        QString contentType;
    };

    DataTask GET(const QString& url, const Parameters& parameters, Success success, Failure failure);
    // A GET whose accepted body is handed over as it came, for a caller that reads it in a way of
    // its own (a reply too long to be parsed whole before anything is shown).
    DataTask GETBody(const QString& url, const Parameters& parameters, BodySuccess success, Failure failure);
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

    // A request or upload that has not ended this long after it started ends with the kind
    // TimedOut, however its bytes trickle in: a server that sends one byte now and then is no
    // stalled one, and would hold the request for ever. 90 s unless set, in which the largest reply
    // the server sends comes over a link of 20 KB/s; 0 sets no deadline. Both time-outs follow the
    // Clock.
    static constexpr int kDefaultRequestDeadlineMs = 90000;
    int requestDeadline() const { return m_requestDeadlineMs; }
    void setRequestDeadline(int milliseconds);

    // A reply body longer than this ends its request with the kind TooLarge as soon as the
    // length its headers announce passes it (before any of the body comes) or the bytes received
    // do (at the arrival that passes it): a server that streams or trickles without end cannot
    // fill the memory. 16 MiB unless set, more than ten times the largest reply the server sends
    // (the star directory's); 0 sets no limit.
    static constexpr qint64 kDefaultMaxReplyBytes = 16 * 1024 * 1024;
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes);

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

    // Made on first use; lives as long as the application object, but outside its tree of
    // children, where any file could find it.
    static HttpSessionManager* shared();

    struct Request;
    using Outcome = std::variant<QJsonValue, HttpError>;
    // What reads an accepted body, off the main thread: JSON, by default.
    using Reader = std::function<Outcome(const QByteArray& body, int status)>;

    HttpSessionManager();
    ~HttpSessionManager() override;
    QNetworkRequest makeRequest(const QUrl& url) const;
    DataTask track(QNetworkReply* reply, const QString& logLine, bool hasBody, Success success, Failure failure, Reader read = {});
    void finish(const std::shared_ptr<Request>& request);
    // What ended the request before its body could be read, if anything did.
    std::optional<HttpError> failureOf(const Request& request) const;
    void deliverReady();
    // The one timer of both time-outs, set to the earliest moment a request in flight may end.
    void scheduleTimeOuts();
    void endOverdue();

    QNetworkAccessManager* m_network = nullptr;
    ClockTimer* m_timeOuts = nullptr;
    QThreadPool m_reading;
    // The requests in flight, by reply, and those that have ended, in the order they ended, each
    // waiting until it and every one before it can be delivered.
    QHash<const QNetworkReply*, std::shared_ptr<Request>> m_inFlight;
    std::deque<std::shared_ptr<Request>> m_ended;
    QSet<QString> m_contentTypes;
    QSet<QString> m_secretKeys;
    QStringList m_preferredLanguages;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    int m_requestDeadlineMs = kDefaultRequestDeadlineMs;
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
};
