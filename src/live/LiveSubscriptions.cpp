#include "live/LiveSubscriptions.h"

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"

#include <QList>

#include <algorithm>

namespace {

struct Confirmed
{
    LiveSubscriptions::Mark sent;
    QString liveInfoID;
};

// The one switch of every room, and the screens that hold rooms.
struct Board
{
    RequestScope requests;
    SingleSend sends{ requests };
    LiveSubscriptions::Mark sent = 0;
    QList<LiveSubscriptions*> holders;
    // Confirmed requests that the next records of some screen may not show.
    QList<Confirmed> confirmed;
};

Board& board()
{
    static Board shared;
    return shared;
}

} // namespace

LiveSubscriptions::LiveSubscriptions(Turn turn)
    : m_turn(std::move(turn))
    , m_shown(board().sent)
{
    board().holders.append(this);
}

LiveSubscriptions::~LiveSubscriptions()
{
    board().holders.removeOne(this);
    forgetWhatAllShow();
}

bool LiveSubscriptions::isRunning(const QString& liveInfoID) { return board().sends.isRunning(liveInfoID); }

LiveSubscriptions::Mark LiveSubscriptions::markReload() const { return board().sent; }

bool LiveSubscriptions::toggle(const QString& liveInfoID, ServerToggle::Handlers asker)
{
    Board& shared = board();
    if (shared.sends.isRunning(liveInfoID))
        return false;
    const Mark sent = ++shared.sent;
    return shared.sends.send(
        liveInfoID, NetworkManager::getRequestForSubscibeLiveWithLiveID(liveInfoID),
        [liveInfoID, sent, asker](const ApiReply& reply) {
            if (reply.isSuccess()) {
                turnEverywhere(liveInfoID, sent);
                if (asker.turn)
                    asker.turn(liveInfoID);
            }
            if (asker.answered)
                asker.answered(reply);
        },
        asker.failed);
}

void LiveSubscriptions::turnEverywhere(const QString& liveInfoID, Mark sent)
{
    board().confirmed.append(Confirmed{ sent, liveInfoID });
    // A screen's turn may close another screen: each is asked while it still holds rooms.
    const QList<LiveSubscriptions*> holders = board().holders;
    for (LiveSubscriptions* holder : holders) {
        if (board().holders.contains(holder) && sent > holder->m_shown && holder->m_turn)
            holder->m_turn(liveInfoID);
    }
    forgetWhatAllShow();
}

void LiveSubscriptions::recordsReplaced(Mark asked)
{
    m_shown = std::max(m_shown, asked);
    // What the server confirmed after the load was asked for is not in the loaded records.
    const QList<Confirmed> confirmed = board().confirmed;
    for (const Confirmed& request : confirmed) {
        if (request.sent > m_shown && m_turn)
            m_turn(request.liveInfoID);
    }
    forgetWhatAllShow();
}

void LiveSubscriptions::forgetWhatAllShow()
{
    // A screen made later loads records that show everything sent so far.
    Mark least = board().sent;
    for (const LiveSubscriptions* holder : std::as_const(board().holders))
        least = std::min(least, holder->m_shown);
    board().confirmed.removeIf([least](const Confirmed& request) { return request.sent <= least; });
}
