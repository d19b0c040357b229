/*
 * Accepts loopback TCP connections and hands each socket to a TestServerConnection, which parses
 * requests, calls back into handle() for each one and reports written replies, closings and
 * received bytes through signals that update this server's counters. handle() decodes and records
 * every request before it picks a reply. It tries these sources in a fixed order: a queued
 * one-shot reply, a responder, the standing reply, a file from a served folder, the fallback
 * responder, the fallback reply, and finally an envelope naming the action. All the request
 * queries read the same recorded list, so clearRequests empties them all at once. serveFile maps a
 * path under a served prefix to a file that is read on every request, and it answers byte ranges
 * with 206 or 416.
 */
#include "TestServer.h"

#include "RequestDecoding.h"
#include "TestServerConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

TestServer::TestServer(QObject* parent)
    : QObject(parent)
    , m_listener(new QTcpServer(this))
{
    // One newConnection signal may stand for several pending sockets, so acceptConnections drains
    // them all in a loop.
    connect(m_listener, &QTcpServer::newConnection, this, &TestServer::acceptConnections);
}

TestServer::~TestServer()
{
    // Closing the listener first means no new connection is accepted while the existing ones are
    // being deleted.
    m_listener->close();
    // Connections call back into this object; they must go before its members do.
    qDeleteAll(findChildren<TestServerConnection*>(Qt::FindDirectChildrenOnly));
}

// Port 0 asks the system for a free port; port() then reports the one it chose.
bool TestServer::listen() { return m_listener->listen(QHostAddress::LocalHost, 0); }

// A non-loopback address is refused without listening at all.
bool TestServer::listen(const QHostAddress& loopback) { return loopback.isLoopback() && m_listener->listen(loopback, 0); }

quint16 TestServer::port() const { return m_listener->serverPort(); }

QString TestServer::baseUrl() const { return QStringLiteral("http://%1:%2/").arg(m_listener->serverAddress().toString()).arg(port()); }

QString TestServer::apiBase() const { return baseUrl() + QStringLiteral("mirelo-war-2.0.0/"); }

QString TestServer::mediaBase() const { return baseUrl(); }

QString TestServer::apiUrl(const QString& action) const { return apiBase() + action + QStringLiteral("/index.do"); }

void TestServer::setReply(const QString& action, const ScriptedReply& reply) { m_replies.insert(action, reply); }

void TestServer::setJsonReply(const QString& action, const QJsonObject& object, const QByteArray& contentType, int status)
{
    setReply(action, { .body = QJsonDocument(object).toJson(QJsonDocument::Compact), .contentType = contentType, .status = status });
}

void TestServer::setEnvelope(const QString& action, int errorcode, const QJsonValue& datastr, const QString& message)
{
    QJsonObject envelope{ { QStringLiteral("errorcode"), errorcode }, { QStringLiteral("message"), message } };
    // Undefined is the marker for leaving the field out; a null QJsonValue is not undefined, so
    // passing null writes "datastr": null.
    if (!datastr.isUndefined())
        envelope.insert(QStringLiteral("datastr"), datastr);
    setJsonReply(action, envelope);
}

void TestServer::enqueueReply(const QString& action, const ScriptedReply& reply) { m_queued[action].enqueue(reply); }

void TestServer::setFile(const QString& path, const QByteArray& bytes, const QByteArray& contentType)
{
    // Files share the standing-reply table with actions, keyed by the action the path decodes to,
    // so a later setReply for that action replaces the file.
    setReply(RequestDecoding::actionForPath(path), { .body = bytes, .contentType = contentType });
}

QList<RecordedRequest> TestServer::requests() const { return m_requests; }

QList<RecordedRequest> TestServer::requestsFor(const QString& action) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if (request.action == action)
            matching.append(request);
    }
    return matching;
}

int TestServer::requestCount(const QString& action) const
{
    // Counts over the whole recorded list, so requests made before a wait began are included
    // unless clearRequests ran.
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const RecordedRequest& request) { return request.action == action; }));
}

RecordedRequest TestServer::lastRequest(const QString& action) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->action == action)
            return *it;
    }
    // Returns a default RecordedRequest when nothing matched.
    return {};
}

bool TestServer::waitForRequests(const QString& action, int count, int timeoutMs)
{
    // waitUntil runs the event loop while it polls, which lets connections read and record new
    // requests; this returns false on timeout.
    return waitUntil([&] { return requestCount(action) >= count; }, timeoutMs);
}

void TestServer::clearRequests() { m_requests.clear(); }

void TestServer::acceptConnections()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        // Serials start at 1. Each connection becomes a direct child of this server, and that is
        // how openConnectionCount and the destructor find it.
        auto* connection = new TestServerConnection(
            socket, ++m_connectionCount, [this](RecordedRequest request) { return handle(std::move(request)); }, this);
        // QHash's operator[] starts an absent serial at 0, so the first reply written counts as 1.
        connect(connection, &TestServerConnection::replyWritten, this, [this](int serial) { ++m_repliesWritten[serial]; });
        connect(connection, &TestServerConnection::closed, this, [this](int serial) { m_closedConnections.insert(serial); });
        connect(connection, &TestServerConnection::received, this, [this](qint64 bytes) { m_bytesReceived += bytes; });
    }
}

int TestServer::openConnectionCount() const { return int(findChildren<TestServerConnection*>(Qt::FindDirectChildrenOnly).size()); }

ScriptedReply TestServer::handle(RecordedRequest request)
{
    // decode fills in request.action, which is copied before the request is moved into the list.
    RequestDecoding::decode(request);
    const QString action = request.action;
    // The request is recorded before a reply is chosen, so responders read it through constLast,
    // and tests see it even when its reply is dropped.
    m_requests.append(std::move(request));

    ScriptedReply reply;
    auto queued = m_queued.find(action);
    // A queue emptied by earlier dequeues falls through to the later sources.
    if (queued != m_queued.end() && !queued->isEmpty()) {
        reply = queued->dequeue();
    } else if (const auto responder = m_responders.constFind(action); responder != m_responders.cend()) {
        reply = (*responder)(m_requests.constLast());
    } else if (m_replies.contains(action)) {
        reply = m_replies.value(action);
    } else if (serveFile(m_requests.constLast(), &reply)) {
        reply.drop = m_fileFaults.value(action, ScriptedReply::Drop::None);
    } else if (m_fallbackResponder) {
        reply = m_fallbackResponder(m_requests.constLast());
    } else if (m_fallback) {
        reply = *m_fallback;
    } else {
        // The 404 appears only inside the envelope's errorcode; reply.status is not set here.
        const QJsonObject missing{ { QStringLiteral("errorcode"), 404 },
            { QStringLiteral("message"), QStringLiteral("no reply scripted for ") + action } };
        reply.body = QJsonDocument(missing).toJson(QJsonDocument::Compact);
    }
    return reply;
}

void TestServer::setResponder(const QString& action, Responder responder) { m_responders.insert(action, std::move(responder)); }

void TestServer::serveFolder(const QString& prefix, const QString& folder) { m_folders.append({ prefix, folder }); }

void TestServer::setFileFault(const QString& path, ScriptedReply::Drop drop)
{
    // Removing the entry, rather than storing None, lets value()'s default in handle end the
    // fault.
    if (drop == ScriptedReply::Drop::None)
        m_fileFaults.remove(path);
    else
        m_fileFaults.insert(path, drop);
}

namespace {

// The type depends only on the name's ending; any other ending is served as octet-stream.
QByteArray contentTypeOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (path.endsWith(QLatin1String(".ts")))
        return "video/mp2t";
    if (path.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    return "application/octet-stream";
}

} // namespace

bool TestServer::serveFile(const RecordedRequest& request, ScriptedReply* reply) const
{
    const QString path = request.action;
    // Folders are tried in the order they were added. The first matching prefix decides, even when
    // its file is missing.
    for (const auto& [prefix, folder] : m_folders) {
        if (!path.startsWith(prefix))
            continue;
        // For example, prefix "streams/vod/" and action "streams/vod/seg3.ts" leave "seg3.ts" to
        // look up inside the folder.
        const QString relative = path.mid(prefix.size());
        // Nothing outside the folder: no parent steps, no absolute names.
        if (relative.split(QLatin1Char('/')).contains(QStringLiteral("..")) || QDir::isAbsolutePath(relative))
            return false;
        QFile file(QDir(folder).filePath(relative));
        // A missing file, or a directory, under a matching prefix is answered with 404 rather than
        // falling through to the fallbacks.
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            *reply = { .body = "not found", .contentType = "text/plain", .status = 404 };
            return true;
        }
        // Read whole on every request, so a file rewritten between requests is served as it is
        // now.
        const QByteArray bytes = file.readAll();
        *reply = { .body = bytes, .contentType = contentTypeOf(path), .extraHeaders = { { "Accept-Ranges", "bytes" } } };
        const QByteArray range = request.headers.value("range");
        // Without a Range header the whole file goes out, advertising Accept-Ranges, with status
        // left at the reply's default.
        if (range.isEmpty())
            return true;
        static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(range.trimmed()));
        const qint64 size = bytes.size();
        // first stays -1 when the header fails the pattern or both numbers are empty, and the
        // check below then answers 416.
        qint64 first = -1;
        qint64 last = size - 1;
        // "bytes=a-b" with size 100: "bytes=10-199" gives first 10 and last min(99, 199) = 99, and
        // "bytes=10-" gives first 10 and last 99. For a suffix range, "bytes=-30" gives first 70
        // and "bytes=-500" gives first 0.
        if (match.hasMatch() && !match.captured(1).isEmpty()) {
            first = match.captured(1).toLongLong();
            if (!match.captured(2).isEmpty())
                last = std::min(last, match.captured(2).toLongLong());
        } else if (match.hasMatch() && !match.captured(2).isEmpty()) {
            // "bytes=-N": the last N bytes.
            first = std::max<qint64>(0, size - match.captured(2).toLongLong());
        }
        // Unsatisfiable cases with size 100: "bytes=100-" puts first at size, and "bytes=50-20"
        // puts last before first. Any range on an empty file lands here as well.
        if (first < 0 || first >= size || last < first) {
            *reply = { .body = {}, .contentType = {}, .status = 416, .extraHeaders = { { "Content-Range", "bytes */" + QByteArray::number(size) } } };
            return true;
        }
        reply->status = 206;
        // last - first + 1 bytes, so 10..99 sends 90 of them.
        reply->body = bytes.mid(first, last - first + 1);
        reply->extraHeaders.append(
            { "Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size) });
        return true;
    }
    // No served prefix matched, so handle goes on to the fallbacks.
    return false;
}
