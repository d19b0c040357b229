// Must compile: each kind through its own way, so that the sources that must not compile fail for
// their rule and not for a broken include.
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"

void sendsAndReadsTheirWay(RequestScope& requests, SingleSend& sends)
{
    sends.send(QStringLiteral("logout"), NetworkManager::getRequestUserLoginOutWithSe(QStringLiteral("S")), [](const ApiReply&) {},
        { [] {}, [](const HttpError&) {} });
    const RequestTicket ticket = requests.renew(QStringLiteral("news"));
    ticket.keep(NetworkManager::getRequestForNewsListWithPage(
        QStringLiteral("0"), QStringLiteral("10"), ticket.guard([](const ApiReply&) {}), ticket.guardFailure([] {}, [](const HttpError&) {})));
}
