// Must not compile: a send started by the screen itself, past SingleSend, with callbacks of its own.
#include "core/network/NetworkManager.h"

void sendStartedByHand()
{
    SendRequest request = NetworkManager::getRequestUserLoginOutWithSe(QStringLiteral("S"));
    request.start([](const ApiReply&) {}, [](const HttpError&) {});
}
