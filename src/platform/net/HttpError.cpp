/*
 * Writes a failure unquoted to a debug stream as its escaped description.
 */
#include "platform/net/HttpError.h"

#include <QDebug>

#include "platform/foundation/LogText.h"

QDebug operator<<(QDebug debug, const HttpError& error)
{
    const QDebugStateSaver saver(debug);
    debug.noquote() << LogText::escaped(error.description);
    return debug;
}
