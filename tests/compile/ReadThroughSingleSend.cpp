// Must not compile: a read started through SingleSend, which would ignore the screen's reload.
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"

void readThroughSingleSend(SingleSend& sends)
{
    sends.send(
        QStringLiteral("news"),
        [](auto succeed, auto failed) {
            return NetworkManager::getRequestForNewsListWithPage(QStringLiteral("0"), QStringLiteral("10"), succeed, failed);
        },
        [](const ApiReply&) {});
}
