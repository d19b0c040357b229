#include "core/network/ServerToggle.h"

#include <algorithm>

bool ServerToggle::toggle(const QString& key, const Start& start, Handlers handlers)
{
    if (m_running.contains(key) || !start)
        return false;
    m_running.insert(key);
    const Mark sent = ++m_sent;
    m_requests.keep(start(m_requests.guard([this, key, sent, handlers](const ApiReply& reply) { answer(key, sent, handlers, reply); }),
        m_requests.guardFailure([this, key, handlers](const HttpError& error) {
            m_running.remove(key);
            if (handlers.failed)
                handlers.failed(error);
        })));
    return true;
}

void ServerToggle::answer(const QString& key, Mark sent, const Handlers& handlers, const ApiReply& reply)
{
    m_running.remove(key);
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
