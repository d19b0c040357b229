// Decoding of what a client puts into a request: url-encoded parameters and multipart bodies.
// Decoding is lenient: malformed input yields fewer or odd values, never a failure.
#pragma once

#include "demo/server/DemoRequest.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace FormDecoding {

// "a=1&b=x+y%2B" -> (a,1), (b,"x y+"). "+" is a space and %XX a UTF-8 byte, in the query string
// as in a form body; a field without "=" has an empty value.
QList<QPair<QString, QString>> decodeUrlEncoded(const QByteArray& encoded);

// The value of one parameter of a header such as 'form-data; name="file"; filename="image.png"'.
QByteArray headerParameter(const QByteArray& headerValue, const QByteArray& name);

// The parts of a multipart body; a malformed tail is ignored, keeping the parts before it.
QList<DemoRequest::Part> parseMultipart(const QByteArray& body, const QByteArray& boundary);

// Fills params and parts of the request from the raw query and, by its content type, the body.
void decodeParameters(DemoRequest& request, const QByteArray& rawQuery);

} // namespace FormDecoding
