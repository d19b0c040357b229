// Must not compile: a send kept in a renew slot, where a reload would start it again.
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"

void sendThroughRenew(RequestScope& requests)
{
    const RequestTicket ticket = requests.renew(QStringLiteral("logout"));
    ticket.keep(NetworkManager::getRequestUserLoginOutWithSe(QStringLiteral("S"),
        ticket.guard([](const ApiReply&) {}), ticket.guardFailure([](const HttpError&) {})));
}
