// Must not compile: a screen that posts an action through the transport, past the builders and
// their rules of reads and sends.
#include "core/network/NetworkManager.h"

void screenReachesTransport()
{
    NetworkManager::post(
        NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), {}, [](const ApiReply&) {}, [](const HttpError&) {});
}
