#include "core/network/ServerToggle.h"

#include <algorithm>

bool ServerToggle::toggle(const QString& key, SendRequest request, Handlers handlers)
{
    // A spent request is refused by `SingleSend` through `failed`, which ends what the tap began;
    // it is no request sent, so it counts for no reload.
    if (request.isSpent())
        return m_sends.send(key, std::move(request), {}, handlers.failed);
    if (m_sends.isRunning(key))
        return false;
    const Mark sent = ++m_sent;
    return m_sends.send(
        key, std::move(request), [this, key, sent, handlers](const ApiReply& reply) { answer(key, sent, handlers, reply); }, handlers.failed);
}

void ServerToggle::answer(const QString& key, Mark sent, const Handlers& handlers, const ApiReply& reply)
{
    // A request the records held already show by themselves is not turned twice.
    if (reply.isSuccess() && sent > m_shown && handlers.turn) {
        m_turned.append(Turned{ sent, key, handlers.turn });
        handlers.turn(key);
    }
    if (handlers.answered)
        handlers.answered(reply);
}

void ServerToggle::recordsReplaced(Mark mark)
{
    m_shown = std::max(m_shown, mark);
    m_turned.removeIf([this](const Turned& turned) { return turned.sent <= m_shown; });
    // What the server confirmed after the load was asked for is not in the loaded records.
    const QList<Turned> again = m_turned;
    for (const Turned& turned : again)
        turned.turn(turned.key);
}
