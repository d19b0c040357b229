/*
 * Decodes a recorded request in one pass: decode() names the action from the path, reads the query
 * string into orderedParams, then, by the media type of Content-Type, appends url-encoded form
 * fields or the plain fields of multipart parts, and last folds orderedParams into params in
 * order. Multipart bodies are cut at the boundary that headerParameter() reads, and parsePart()
 * reads each part's head with the same parameter reader. The helpers keep no state between calls.
 */
#include "RequestDecoding.h"

namespace RequestDecoding {

namespace {

QString decodeComponent(QByteArray component)
{
    // '+' becomes a space before percent-decoding, so an encoded "%2B" stays a literal '+':
    // "x+y%2B" gives "x y+".
    component.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(component));
}

QByteArray mediaType(const QByteArray& contentType)
{
    // Only what comes before any ';' counts, trimmed and lower-cased: "Multipart/Form-Data;
    // boundary=x" gives "multipart/form-data".
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

// Splits at ';' outside double quotes.
QList<QByteArray> splitParameters(const QByteArray& headerValue)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < headerValue.size(); ++i) {
        const char c = headerValue[i];
        // Inside quotes a backslash keeps the next character with it, so an escaped quote does not
        // end the quoted run and an escaped ';' does not split.
        if (quoted && c == '\\' && i + 1 < headerValue.size()) {
            current += c; // escapes are resolved by unquote()
            current += headerValue[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is appended even when empty, so an empty value yields one empty piece.
    pieces.append(current.trimmed());
    return pieces;
}

QByteArray unquote(QByteArray value)
{
    // Only a value that both opens and closes with a quote is unquoted; anything else, a lone '"'
    // included, comes back unchanged.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    value = value.mid(1, value.size() - 2);
    QByteArray plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        plain += value[i];
    }
    return plain;
}

RecordedRequest::Part parsePart(const QByteArray& head, const QByteArray& data)
{
    RecordedRequest::Part part;
    part.data = data;
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one that starts with a colon, names no header and is skipped;
        // trimmed() drops the '\r' of each CRLF.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            part.name = QString::fromUtf8(headerParameter(value, "name"));
            part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    return part;
}

} // namespace

QString actionForPath(const QString& path)
{
    static const QString indexPage = QStringLiteral("/index.do");
    if (path.endsWith(indexPage)) {
        const QString folder = path.chopped(indexPage.size());
        // For "/a/Login/index.do" the folder is "/a/Login" and the text after its last '/' is
        // "Login"; a bare "/index.do" leaves an empty folder and so an empty action.
        return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

QList<QPair<QString, QString>> decodeUrlEncoded(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray& field : encoded.split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.indexOf('=');
        if (equals < 0)
            fields.append({ decodeComponent(field), QString() });
        else
            fields.append({ decodeComponent(field.left(equals)), decodeComponent(field.mid(equals + 1)) });
    }
    return fields;
}

QByteArray headerParameter(const QByteArray& headerValue, const QByteArray& name)
{
    const QList<QByteArray> pieces = splitParameters(headerValue);
    // Piece 0 is the media type or disposition itself and is never a parameter; names match
    // case-insensitively and the first match wins.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype equals = pieces[i].indexOf('=');
        if (equals > 0 && pieces[i].left(equals).trimmed().toLower() == name.toLower())
            return unquote(pieces[i].mid(equals + 1).trimmed());
    }
    return {};
}

QList<RecordedRequest::Part> parseMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<RecordedRequest::Part> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;
    // The first delimiter either opens the body or follows a CRLF; a body with no delimiter yields
    // no parts.
    qsizetype pos = body.startsWith(delimiter) ? 0 : body.indexOf(nextDelimiter);
    if (pos < 0)
        return parts;
    pos = body.indexOf(delimiter, pos) + delimiter.size();
    // pos is just past a delimiter: "--" ends the body, otherwise a part follows its line break.
    while (pos < body.size() && body.mid(pos, 2) != "--") {
        const qsizetype headStart = body.indexOf("\r\n", pos);
        // The head runs from the line break after the delimiter to the first blank line; a part
        // with no blank line ends the loop and keeps the parts already read.
        const qsizetype headEnd = headStart < 0 ? -1 : body.indexOf("\r\n\r\n", headStart);
        if (headEnd < 0)
            break;
        const qsizetype dataStart = headEnd + 4;
        // The data ends at the CRLF before the next delimiter, so that CRLF belongs to the
        // delimiter and not to the data.
        const qsizetype dataEnd = body.indexOf(nextDelimiter, dataStart);
        if (dataEnd < 0)
            break;
        parts.append(parsePart(body.mid(headStart + 2, headEnd - headStart - 2), body.mid(dataStart, dataEnd - dataStart)));
        pos = dataEnd + nextDelimiter.size();
    }
    return parts;
}

void decode(RecordedRequest& request)
{
    request.action = actionForPath(request.path);
    request.orderedParams = decodeUrlEncoded(request.rawQuery);

    const QByteArray contentType = request.headers.value("content-type");
    const QByteArray type = mediaType(contentType);
    if (type == "application/x-www-form-urlencoded") {
        request.orderedParams += decodeUrlEncoded(request.body);
    } else if (type == "multipart/form-data") {
        request.parts = parseMultipart(request.body, headerParameter(contentType, "boundary"));
        for (const RecordedRequest::Part& part : std::as_const(request.parts)) {
            // Only parts without a file name become form fields; file parts stay in parts alone.
            if (part.fileName.isEmpty())
                request.orderedParams.append({ part.name, QString::fromUtf8(part.data) });
        }
    }
    // Inserting in order lets the last of several equal names win, and because form fields come
    // after query parameters, a form field replaces a query parameter.
    for (const auto& [name, value] : std::as_const(request.orderedParams))
        request.params.insert(name, value);
}

} // namespace RequestDecoding
