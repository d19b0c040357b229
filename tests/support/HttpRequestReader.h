// Cuts HTTP/1.1 requests out of the byte stream of one connection. Bytes may arrive in any pieces
// and several requests may arrive back to back (keep-alive, pipelining); bodies are delimited by
// Content-Length only, which is all Qt's network stack sends.
#pragma once

#include "RecordedRequest.h"

#include <QByteArray>

#include <optional>

class HttpRequestReader
{
public:
    void append(const QByteArray& bytes);

    // The next complete request (method, path, query, headers and body filled in), or nothing
    // while its bytes are still incomplete or after the stream turned out to be malformed.
    std::optional<RecordedRequest> takeRequest();

    // The stream cannot be parsed any further; the connection should be answered 400 and closed.
    bool hasError() const { return m_error; }

private:
    bool parseHead(const QByteArray& head, RecordedRequest& request, qint64& contentLength) const;
    static void splitTarget(const QByteArray& target, RecordedRequest& request);

    QByteArray m_buffer;
    bool m_error = false;
};
