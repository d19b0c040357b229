// Must not compile: a send kept in a request scope, where a reload would start it again.
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"

void sendKeptByScope(RequestScope& requests)
{
    const RequestTicket ticket = requests.renew(QStringLiteral("logout"));
    ticket.keep(NetworkManager::getRequestUserLoginOutWithSe(QStringLiteral("S")));
}
