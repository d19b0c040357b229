#pragma once

#include <QString>

class QDebug;

// Why an HTTP exchange failed. A cancelled task fails too, with the kind Cancelled.
struct HttpError
{
    enum class Kind {
        Network,     // no answer: refused, reset, dropped, bad address
        Cancelled,   // the task's owner cancelled it
        Status,      // an answer with a status outside 200 to 299
        ContentType, // an answer of a content type the client does not accept
        Decoding,    // an answer whose body is not the JSON the client expects
        TimedOut,    // nothing moved for the session's transfer time-out
        TooLarge,    // an answer longer than the session's reply limit, cut off where it passed it
        // the server answered that the session the request carried has expired: no data came
        SessionExpired,
        // the client refused to start the request, which never left: a send already spent
        Refused,
    };

    Kind kind = Kind::Network;
    int httpStatus = 0;
    QString description;

    static HttpError make(Kind kind, int httpStatus, const QString& description) { return HttpError{ kind, httpStatus, description }; }
    bool isCancelled() const { return kind == Kind::Cancelled; }
    bool isSessionExpired() const { return kind == Kind::SessionExpired; }
    bool isRefused() const { return kind == Kind::Refused; }
};

// A failure as a log line shows it: its description, which may carry what a server chose (a refused
// content type, Qt's words around a status text), with its control characters escaped (LogText).
// A failure reaches the log this way only, never by its description:
//
//     qWarning() << "the city list failed:" << error;
QDebug operator<<(QDebug debug, const HttpError& error);
