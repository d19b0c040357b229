/*
 * Keeps one connection's bytes and hands back whole requests. `append` stores bytes until an error
 * is set. `takeRequest` skips blank lines, waits for the blank line that ends the head, parses the
 * head with `parseHead` and `splitTarget`, then waits until Content-Length body bytes have arrived
 * before cutting the request off the buffer. Once set, an error stays, and both calls then do
 * nothing more.
 */
#include "HttpRequestReader.h"

namespace {

// A request head larger than this is garbage, not a slow client.
constexpr qsizetype MaxHeadBytes = 64 * 1024;

} // namespace

void HttpRequestReader::append(const QByteArray& bytes)
{
    if (!m_error)
        m_buffer.append(bytes);
}

std::optional<RecordedRequest> HttpRequestReader::takeRequest()
{
    if (m_error)
        return std::nullopt;
    // Empty lines before a request line are allowed between requests.
    while (m_buffer.startsWith("\r\n"))
        m_buffer.remove(0, 2);

    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // With no head end yet, only a buffer past 64 KiB marks the stream bad; a shorter one just
        // waits for more bytes.
        m_error = m_buffer.size() > MaxHeadBytes;
        return std::nullopt;
    }
    RecordedRequest request;
    qint64 contentLength = 0;
    if (headEnd > MaxHeadBytes || !parseHead(m_buffer.left(headEnd), request, contentLength)) {
        m_error = true;
        return std::nullopt;
    }
    const qsizetype bodyStart = headEnd + 4;
    // The head is parsed again on each call until the body is complete, and nothing is removed
    // before then: Content-Length 10 with 6 body bytes returns nothing and keeps the buffer.
    if (m_buffer.size() - bodyStart < contentLength)
        return std::nullopt;
    request.body = m_buffer.mid(bodyStart, contentLength);
    // Removing the head, its blank line and the body leaves the next pipelined request at the
    // front.
    m_buffer.remove(0, bodyStart + contentLength);
    return request;
}

bool HttpRequestReader::parseHead(const QByteArray& head, RecordedRequest& request, qint64& contentLength) const
{
    // Lines are split on '\n' only; trimmed() drops each line's trailing '\r'.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty() || !requestLine[2].startsWith("HTTP/1."))
        return false;
    request.method = requestLine[0];
    splitTarget(requestLine[1], request);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Names are lowercased, so later lookups match any case, and a repeated header joins its
        // values: "a: 1" and "a: 2" read as "1, 2".
        auto existing = request.headers.find(name);
        if (existing == request.headers.end())
            request.headers.insert(name, value);
        else
            existing.value() += ", " + value;
    }
    // Chunked request bodies are never sent by the app; refusing them beats misreading the stream.
    if (request.headers.contains("transfer-encoding"))
        return false;
    contentLength = 0;
    if (request.headers.contains("content-length")) {
        bool ok = false;
        // A repeated Content-Length joins to "5, 5", which does not parse, so the head is refused.
        contentLength = request.headers.value("content-length").toLongLong(&ok);
        if (!ok || contentLength < 0)
            return false;
    }
    return true;
}

void HttpRequestReader::splitTarget(const QByteArray& target, RecordedRequest& request)
{
    QByteArray pathAndQuery = target;
    // Absolute form ("http://host:port/path"), as sent to a proxy.
    const qsizetype scheme = pathAndQuery.indexOf("://");
    if (scheme >= 0) {
        const qsizetype slash = pathAndQuery.indexOf('/', scheme + 3);
        pathAndQuery = slash < 0 ? QByteArray("/") : pathAndQuery.mid(slash);
    }
    const qsizetype hash = pathAndQuery.indexOf('#');
    if (hash >= 0)
        pathAndQuery.truncate(hash);
    const qsizetype question = pathAndQuery.indexOf('?');
    const QByteArray rawPath = question < 0 ? pathAndQuery : pathAndQuery.left(question);
    request.rawQuery = question < 0 ? QByteArray() : pathAndQuery.mid(question + 1);
    request.rawPath = rawPath;
    // Only `path` is percent-decoded; `rawPath` and `rawQuery` stay as sent.
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
}
