#pragma once

#include <QString>

// Text that another party chose (a server's content type or message, a push's payload), made fit
// for a log line. Written as it came, an escape character in it would drive the terminal the log
// is read in, and a carriage return or line break would hide the rest of the line or forge lines
// of its own.
class LogText
{
public:
    // `text` with every control character (C0, DEL and C1) written as an escape, "\r", "\n",
    // "\t" or "\xNN", and each backslash doubled, so that an escape in the log always stands for
    // a character and never for itself. Everything else is kept as it is.
    static QString escaped(const QString& text);
};
