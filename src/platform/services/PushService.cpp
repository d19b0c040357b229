/*
 * Routes the push service's shared() and install() through a ServiceSlot that defaults to
 * LocalPushService, and formats device-token bytes as text.
 */
#include "platform/services/PushService.h"

#include "platform/services/LocalPushService.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<PushService, LocalPushService>;

PushService* PushService::shared() { return Slot::shared(); }

void PushService::install(PushService* service) { Slot::install(service); }

// The bytes 01 02 03 04 05 06 give "<01020304 0506>", because the last group takes whatever bytes
// are left; an empty token gives "<>".
QString PushService::tokenDescription(const QByteArray& deviceToken)
{
    QString text = QStringLiteral("<");
    for (qsizetype offset = 0; offset < deviceToken.size(); offset += 4) {
        if (offset > 0)
            text += QLatin1Char(' ');
        text += QString::fromLatin1(deviceToken.mid(offset, 4).toHex());
    }
    return text + QLatin1Char('>');
}
