// Must not compile: a read started through SingleSend, which would ignore the screen's reload.
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"

void readThroughSingleSend(RequestScope& requests, SingleSend& sends)
{
    sends.send(QStringLiteral("news"),
        NetworkManager::getRequestForNewsListWithPage(
            QStringLiteral("0"), QStringLiteral("10"), requests.guard([](const ApiReply&) {}), requests.guardFailure([] {})),
        [](const ApiReply&) {});
}
