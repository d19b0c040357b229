/*
 * Turns the raw query and body of a request into its params map and multipart parts.
 * decodeParameters reads the query first and then the body by its content type, so body fields
 * overwrite query fields of the same name. For multipart, only parts without a file name become
 * params, while every part stays in request.parts.
 */
#include "demo/server/FormDecoding.h"

namespace FormDecoding {

namespace {

QString decodeComponent(QByteArray component)
{
    // The order matters: replacing after decoding would turn a %2B into a space instead of a
    // literal plus.
    component.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(component));
}

// The header block of one part: "Name: value" lines separated by CRLF.
QHash<QByteArray, QByteArray> partHeaders(const QByteArray& block)
{
    QHash<QByteArray, QByteArray> headers;
    // Splitting on LF alone leaves a CR at the end of each line, which trimmed() then removes.
    for (const QByteArray& line : block.split('\n')) {
        const int colon = line.indexOf(':');
        // A line with no colon, or one that starts with it, has no name and is skipped. A repeated
        // header keeps its last value.
        if (colon <= 0)
            continue;
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

} // namespace

QList<QPair<QString, QString>> decodeUrlEncoded(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray& field : encoded.split('&')) {
        if (field.isEmpty())
            continue;
        // Only the first '=' splits, so a=b=c gives key a and value b=c.
        const int equals = field.indexOf('=');
        if (equals < 0)
            pairs.append({ decodeComponent(field), QString() });
        else
            pairs.append({ decodeComponent(field.left(equals)), decodeComponent(field.mid(equals + 1)) });
    }
    return pairs;
}

QByteArray headerParameter(const QByteArray& headerValue, const QByteArray& name)
{
    for (const QByteArray& parameter : headerValue.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        const int equals = trimmed.indexOf('=');
        // Whole names are compared case-insensitively, so looking for name does not match
        // filename, and the first match wins.
        if (equals <= 0 || trimmed.left(equals).trimmed().toLower() != name.toLower())
            continue;
        QByteArray value = trimmed.mid(equals + 1).trimmed();
        // Only a value wrapped in a pair of quotes loses them; anything inside is kept as sent.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QList<DemoRequest::Part> parseMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<DemoRequest::Part> parts;
    if (boundary.isEmpty())
        return parts;
    // For example, with boundary b, the body --b CRLF H CRLF CRLF DATA CRLF --b-- gives one part
    // whose data is DATA.
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        qsizetype start = position + delimiter.size();
        if (body.mid(start, 2) == "--")
            break; // the closing delimiter
        if (body.mid(start, 2) == "\r\n")
            start += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", start);
        if (headerEnd < 0)
            break;
        // A part ends at the CRLF before the next delimiter, so that CRLF is never part of the
        // data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            break;
        const QHash<QByteArray, QByteArray> headers = partHeaders(body.mid(start, headerEnd - start));
        const QByteArray disposition = headers.value("content-disposition");
        DemoRequest::Part part;
        part.name = QString::fromUtf8(headerParameter(disposition, "name"));
        part.fileName = QString::fromUtf8(headerParameter(disposition, "filename"));
        part.contentType = headers.value("content-type");
        part.data = body.mid(headerEnd + 4, next - (headerEnd + 4));
        parts.append(part);
        // Skips that CRLF, so the next pass starts on the delimiter itself.
        position = next + 2;
    }
    return parts;
}

void decodeParameters(DemoRequest& request, const QByteArray& rawQuery)
{
    for (const auto& [key, value] : decodeUrlEncoded(rawQuery))
        request.params.insert(key, value);

    const QByteArray contentType = request.headers.value("content-type");
    // Only the media type is compared, lower-cased, so Multipart/Form-Data; boundary=x still
    // counts as multipart.
    const QByteArray mimeType = contentType.split(';').first().trimmed().toLower();
    if (mimeType == "application/x-www-form-urlencoded") {
        for (const auto& [key, value] : decodeUrlEncoded(request.body))
            request.params.insert(key, value);
    } else if (mimeType == "multipart/form-data") {
        request.parts = parseMultipart(request.body, headerParameter(contentType, "boundary"));
        for (const DemoRequest::Part& part : std::as_const(request.parts)) {
            if (part.fileName.isEmpty())
                request.params.insert(part.name, QString::fromUtf8(part.data));
        }
    }
}

} // namespace FormDecoding
