// Must not compile: a send made past the client's builders, to be handed to SingleSend.
#include "core/network/SingleSend.h"

void sendMadeByHand(SingleSend& sends)
{
    sends.send(QStringLiteral("post"), SendRequest(), [](const ApiReply&) {});
}
