// Must not compile: a failure handed over in one part, which would tell the user of an expired
// session as of any failure.
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"

void onePartFailure(RequestScope& requests)
{
    requests.keep(NetworkManager::getRequestForNewsListWithPage(
        QStringLiteral("0"), QStringLiteral("10"), requests.guard([](const ApiReply&) {}), requests.guardFailure([](const HttpError&) {})));
}
