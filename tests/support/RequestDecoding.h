// Decoding of what a client puts into a request: the action named by the path, url-encoded
// parameters and multipart/form-data bodies. Decoding follows what the servlet container behind
// the real servers does, so a client that encodes wrongly shows up as a wrong recorded value.
#pragma once

#include "RecordedRequest.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace RequestDecoding {

// ".../<Action>/index.do" names <Action>; any other path names itself without the leading "/"
// ("/media/upload.do" -> "media/upload.do", "/img/a.png" -> "img/a.png").
QString actionForPath(const QString& path);

// "a=1&b=x+y%2B" -> (a,1), (b,"x y+"). "+" is a space and %XX a UTF-8 byte, in the query string
// as in a form body; a field without "=" has an empty value.
QList<QPair<QString, QString>> decodeUrlEncoded(const QByteArray& encoded);

// The value of one parameter of a header such as
// 'form-data; name="file"; filename="image.png"' or 'multipart/form-data; boundary="xyz"'.
QByteArray headerParameter(const QByteArray& headerValue, const QByteArray& name);

// The parts of a multipart body; a malformed tail is ignored, keeping the parts before it.
QList<RecordedRequest::Part> parseMultipart(const QByteArray& body, const QByteArray& boundary);

// Fills action, params, orderedParams and parts from path, query, headers and body.
void decode(RecordedRequest& request);

} // namespace RequestDecoding
