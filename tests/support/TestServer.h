// Scripted HTTP/1.1 server on 127.0.0.1 for network and screen tests. One instance plays both the
// API server (<apiBase()><Action>/index.do) and the media server (<mediaBase()>media/upload.do),
// answers each action with the reply a test scripted, and records every request it receives.
// It is written on QTcpServer so that a test controls the bytes: delays, truncated bodies and
// connections closed without an answer.
#pragma once

#include "RecordedRequest.h"
#include "ScriptedReply.h"
#include "support/WaitUntil.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QSet>

#include <functional>
#include <optional>

class QHostAddress;
class QTcpServer;

class TestServer : public QObject
{
    Q_OBJECT
public:
    using ScriptedReply = ::ScriptedReply;
    using RecordedRequest = ::RecordedRequest;

    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    // Listens on another loopback address (127.0.0.2, ...), a host of its own to a client.
    bool listen(const QHostAddress& loopback);
    quint16 port() const;
    QString baseUrl() const;                     // "http://127.0.0.1:<port>/"
    QString apiBase() const;                     // baseUrl() + "mirelo-war-2.0.0/"
    QString mediaBase() const;                   // baseUrl()
    QString apiUrl(const QString& action) const; // apiBase() + action + "/index.do"

    // The standing reply for every request of the action, until replaced.
    void setReply(const QString& action, const ScriptedReply& reply);
    void setJsonReply(const QString& action, const QJsonObject& object, const QByteArray& contentType = "text/html", int status = 200);
    // {"errorcode": errorcode, "message": message, "datastr": datastr}; datastr is left out while
    // undefined, so a test can also send an explicit null.
    void setEnvelope(
        const QString& action, int errorcode, const QJsonValue& datastr = QJsonValue(QJsonValue::Undefined), const QString& message = {});
    // The reply to every request for which nothing else is scripted or served (by default an
    // envelope with errorcode 404 naming the action); an empty optional puts that default back.
    void setFallbackReply(const std::optional<ScriptedReply>& reply) { m_fallback = reply; }
    // A one-shot reply served before the standing one; several are served first in, first out.
    void enqueueReply(const QString& action, const ScriptedReply& reply);
    // Answers each request of the action by what it asks (a parameter, say), after the one-shot
    // replies and before the standing one: for an action the app sends several times at once,
    // whose requests may arrive in any order.
    using Responder = std::function<ScriptedReply(const RecordedRequest&)>;
    void setResponder(const QString& action, Responder responder);
    // Answers every action that has nothing else scripted, in place of the fallback reply.
    void setFallbackResponder(Responder responder) { m_fallbackResponder = std::move(responder); }
    // Static bytes at a path such as "/img/a.png" (action "img/a.png").
    void setFile(const QString& path, const QByteArray& bytes, const QByteArray& contentType);

    // Serves the files under `folder` at paths beginning with `prefix` ("streams/vod/"), each read
    // when it is asked for (so a file being rewritten is served as it is then), with byte ranges
    // ("Range: bytes=a-b" answers 206 with that part). Scripted replies for a path come first.
    void serveFolder(const QString& prefix, const QString& folder);
    // A served file ("streams/vod/seg3.ts") answers with this fault from now on (Drop::None ends it).
    void setFileFault(const QString& path, ScriptedReply::Drop drop);

    // Requests in the order they were completely received.
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsFor(const QString& action) const;
    int requestCount(const QString& action) const;
    RecordedRequest lastRequest(const QString& action) const; // empty when there is none
    // Runs the event loop until the action has been requested count times in all.
    bool waitForRequests(const QString& action, int count, int timeoutMs = patienceMs());
    void clearRequests();

    int connectionCount() const { return m_connectionCount; } // accepted since construction
    // What became of a connection (RecordedRequest::connection): the replies written on it, and
    // whether it has closed.
    int repliesWrittenOn(int connection) const { return m_repliesWritten.value(connection); }
    bool isConnectionClosed(int connection) const { return m_closedConnections.contains(connection); }
    // Connections still open (a closed one counts until the run loop has disposed of it).
    int openConnectionCount() const;
    // Bytes read from all clients since construction, so a test can wait until the server has
    // seen what it sent, without knowing when the bytes make up a request.
    qint64 bytesReceived() const { return m_bytesReceived; }

private:
    void acceptConnections();
    ScriptedReply handle(RecordedRequest request);
    bool serveFile(const RecordedRequest& request, ScriptedReply* reply) const;

    QTcpServer* m_listener;
    QHash<QString, ScriptedReply> m_replies;
    QHash<QString, QQueue<ScriptedReply>> m_queued;
    QHash<QString, Responder> m_responders;
    QList<RecordedRequest> m_requests;
    QList<QPair<QString, QString>> m_folders; // prefix, folder
    QHash<QString, ScriptedReply::Drop> m_fileFaults;
    std::optional<ScriptedReply> m_fallback;
    Responder m_fallbackResponder;
    int m_connectionCount = 0;
    QHash<int, int> m_repliesWritten;
    QSet<int> m_closedConnections;
    qint64 m_bytesReceived = 0;
};
