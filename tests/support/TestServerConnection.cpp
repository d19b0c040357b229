/*
 * Serves one accepted socket. readIncoming feeds the bytes it reads to a request reader, asks the
 * server's handler for a reply to each complete request and queues that reply. sendReplies writes
 * queued replies strictly in order, holding the head back for a scripted delay or a closed
 * ReplyGate. write() carries out a scripted fault or passes a trickled reply to writeNextPiece,
 * which sends the body in timed pieces, chunked, repeated endlessly, or both. close() drops
 * whatever is still queued and disconnects, and the connection reports its serial and deletes
 * itself once the socket is down.
 */
#include "TestServerConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// The most bytes the socket may hold waiting to go out, 1 MiB, before writeNextPiece skips a timer
// tick.
constexpr qint64 kMostWaitingToGoOut = 1024 * 1024;

// Any status not listed gets the generic reason "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray replyHead(const ScriptedReply& reply)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!reply.contentType.isEmpty())
        headers.append(qMakePair(QByteArray("Content-Type"), reply.contentType));
    // Framing follows the trickle settings. Chunked keeps the connection alive, while endless
    // without chunking sends no length, so the body ends when the connection closes. Otherwise
    // Content-Length is the whole body's size.
    if (reply.trickle.bytes > 0 && reply.trickle.chunked) {
        headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
        headers.append(qMakePair(QByteArray("Connection"), QByteArray("keep-alive")));
    } else if (reply.trickle.bytes > 0 && reply.trickle.endless) {
        headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    } else {
        headers.append(qMakePair(QByteArray("Content-Length"), QByteArray::number(reply.body.size())));
        headers.append(qMakePair(QByteArray("Connection"), QByteArray("keep-alive")));
    }
    // An extra header replaces any framing header of the same name, compared without case, so the
    // bad-request reply's "Connection: close" replaces "keep-alive".
    for (const auto& extra : reply.extraHeaders) {
        const QByteArray name = extra.first.toLower();
        headers.removeIf([&](const auto& header) { return header.first.toLower() == name; });
    }
    headers += reply.extraHeaders;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : std::as_const(headers))
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

} // namespace

TestServerConnection::TestServerConnection(QTcpSocket* socket, int serial, Handler handler, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_delay(new QTimer(this))
    , m_trickleTimer(new QTimer(this))
    , m_handler(std::move(handler))
    , m_serial(serial)
{
    // Taking ownership means the socket is deleted along with this connection.
    socket->setParent(this);
    m_delay->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; a scripted delay is a least time the reply waits.
    m_delay->setTimerType(Qt::PreciseTimer);
    // m_delayElapsed lets sendReplies pass the head reply once its delay has run out.
    connect(m_delay, &QTimer::timeout, this, [this] {
        m_delayElapsed = true;
        sendReplies();
    });
    connect(m_trickleTimer, &QTimer::timeout, this, &TestServerConnection::writeNextPiece);
    connect(socket, &QTcpSocket::readyRead, this, &TestServerConnection::readIncoming);
    // deleteLater lets the current signal finish before the connection goes away.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        emit closed(m_serial);
        deleteLater();
    });
    // From the run loop, so that the server is listening to this connection by then.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TestServerConnection::readIncoming, Qt::QueuedConnection);
}

TestServerConnection::~TestServerConnection()
{
    if (m_socket) {
        // Disconnecting first stops abort() from sending disconnected into an object being
        // destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void TestServerConnection::readIncoming()
{
    // Once the connection is closed, further input is neither recorded nor answered.
    if (!m_socket || m_closed)
        return;
    const QByteArray incoming = m_socket->readAll();
    // Reported before parsing, so bytesReceived grows even while a request is still incomplete.
    emit received(incoming.size());
    m_reader.append(incoming);
    // Pipelined requests in one read each get a reply, queued in arrival order. The handler runs
    // at once, so a request is recorded even when its reply is delayed.
    while (std::optional<RecordedRequest> request = m_reader.takeRequest()) {
        request->connection = m_serial;
        m_outgoing.push_back({ m_handler(std::move(*request)) });
    }
    if (m_reader.hasError()) {
        const ScriptedReply badRequest{
            .body = "malformed request", .contentType = "text/plain", .status = 400, .extraHeaders = { { "Connection", "close" } }
        };
        // The second field asks for the connection to be closed after the 400 is written.
        m_outgoing.push_back({ badRequest, true });
    }
    sendReplies();
}

void TestServerConnection::sendReplies()
{
    // Only the head reply is considered, so a delayed or gated reply holds back every later one; a
    // stall or an active trickle stops the loop.
    while (!m_outgoing.empty() && !m_closed && !m_stalled && !m_trickled) {
        const Outgoing& head = m_outgoing.front();
        if (head.reply.delayMs > 0 && !m_delayElapsed) {
            // The timer starts only once for each head reply, so a new call from readIncoming does
            // not restart the wait.
            if (!m_delay->isActive())
                m_delay->start(head.reply.delayMs);
            return;
        }
        if (ReplyGate* gate = head.reply.gate; gate && !gate->isOpen()) {
            // UniqueConnection keeps repeated waits on the same gate from connecting it more than
            // once.
            connect(gate, &ReplyGate::opened, this, &TestServerConnection::sendReplies, Qt::UniqueConnection);
            return;
        }
        // Copied before pop_front, because head refers into the queue.
        const Outgoing outgoing = head;
        m_outgoing.pop_front();
        // Reset so that the next delayed reply waits its own full time.
        m_delayElapsed = false;
        write(outgoing);
    }
}

void TestServerConnection::write(const Outgoing& outgoing)
{
    // The client may have gone away while the reply was delayed.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        close();
        return;
    }
    const ScriptedReply& reply = outgoing.reply;
    // A trickle applies only when no fault is scripted; a faulted reply goes through the switch
    // instead.
    if (reply.trickle.bytes > 0 && reply.drop == ScriptedReply::Drop::None) {
        startTrickle(outgoing);
        return;
    }
    switch (reply.drop) {
    case ScriptedReply::Drop::BeforeReply:
        close();
        return;
    case ScriptedReply::Drop::MidBody:
        // Half the body by integer division, so 11 bytes send 5, while the head built by replyHead
        // still describes the whole body.
        m_socket->write(replyHead(reply) + reply.body.left(reply.body.size() / 2));
        emit replyWritten(m_serial);
        close();
        return;
    case ScriptedReply::Drop::Stall:
        m_socket->write(replyHead(reply) + reply.body.left(reply.body.size() / 2));
        emit replyWritten(m_serial);
        // Nothing more goes out on this connection; later requests on it wait for ever.
        m_stalled = true;
        return;
    case ScriptedReply::Drop::None:
        m_socket->write(replyHead(reply) + reply.body);
        emit replyWritten(m_serial);
        if (outgoing.closeAfter)
            close();
        return;
    }
}

void TestServerConnection::startTrickle(const Outgoing& outgoing)
{
    const ScriptedReply::Trickle& trickle = outgoing.reply.trickle;
    m_socket->write(replyHead(outgoing.reply));
    if (!trickle.lead.isEmpty())
        m_socket->write(trickle.chunked ? QByteArray::number(trickle.lead.size(), 16) + "\r\n" + trickle.lead + "\r\n" : trickle.lead);
    // While m_trickled is set, sendReplies writes nothing after this reply.
    m_trickled = outgoing;
    m_trickledBytes = 0;
    m_trickleTimer->start(outgoing.reply.trickle.intervalMs);
    // The first piece goes out now instead of after the first interval.
    writeNextPiece();
}

void TestServerConnection::writeNextPiece()
{
    if (!m_trickled || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_trickleTimer->stop();
        return;
    }
    const ScriptedReply& reply = m_trickled->reply;
    const QByteArray& body = reply.body;
    // Stopping on an empty body also avoids the modulo by zero below.
    if (body.isEmpty()) {
        m_trickleTimer->stop();
        return;
    }
    // Sent as fast as the client takes it, no faster: what waits to go out is the server's memory,
    // which a test of the client's would count.
    if (m_socket->bytesToWrite() > kMostWaitingToGoOut)
        return;
    QByteArray piece;
    // Fills one piece of up to trickle.bytes, wrapping to the body's start when endless. With a
    // 10-byte body, 4-byte pieces and 8 bytes already sent, the next piece is bytes 8 and 9,
    // followed by bytes 0 and 1 only when endless.
    while (piece.size() < reply.trickle.bytes && (reply.trickle.endless || m_trickledBytes < body.size())) {
        const qint64 offset = m_trickledBytes % body.size();
        const QByteArray part = body.mid(offset, qMin<qint64>(reply.trickle.bytes - piece.size(), body.size() - offset));
        piece += part;
        m_trickledBytes += part.size();
    }
    // An endless reply always has more to send, so it never reaches the end below.
    const bool more = reply.trickle.endless || m_trickledBytes < body.size();
    if (reply.trickle.chunked) {
        // Each piece one chunk; the last is followed by the empty chunk that ends the body.
        piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        if (!more)
            piece += "0\r\n\r\n";
    }
    m_socket->write(piece);
    if (more)
        return;
    // The whole body is out: the reply counts as written, and the next one may go.
    m_trickleTimer->stop();
    // Read before reset, which destroys the Outgoing it belongs to.
    const bool closeAfter = m_trickled->closeAfter;
    m_trickled.reset();
    emit replyWritten(m_serial);
    if (closeAfter)
        close();
    else
        sendReplies();
}

void TestServerConnection::close()
{
    m_trickleTimer->stop();
    m_trickled.reset();
    m_closed = true;
    // Replies still queued are dropped without being written.
    m_outgoing.clear();
    m_delay->stop();
    // Lets written bytes go out first, then closes; "disconnected" then deletes this connection.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        // disconnectFromHost lets pending writes go out, and the disconnected handler then reports
        // the serial and deletes the connection.
        m_socket->disconnectFromHost();
    } else {
        // Already unconnected, no disconnected signal will come, so close reports and deletes the
        // connection itself.
        emit closed(m_serial);
        deleteLater();
    }
}
