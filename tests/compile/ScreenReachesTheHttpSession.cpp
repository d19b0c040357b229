// Must not compile: a screen that takes the API client's HTTP session and posts an action on it,
// past the builders and their rules of reads and sends.
#include "core/network/NetworkManager.h"
#include "platform/net/HttpSessionManager.h"

void screenReachesTheHttpSession()
{
    HttpSessionManager::shared()->POST(
        NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), {}, [](const QJsonValue&) {}, [](const HttpError&) {});
}
