#pragma once

#include "core/network/ServerToggle.h"

#include <QString>

#include <functional>

// A screen's part in the subscriptions of the live rooms. The live list and the room show the
// same switch of the server ("AddLiveSubOrCancel"), which names no direction and turns a room's
// subscription over on every request it takes; so all screens share one switch per room, kept for
// the whole application, by the toggle rule of `ServerToggle`:
//
//   - One request per room at a time, whichever screen asks: a tap on a room whose request runs,
//     from this screen or another, is ignored.
//   - Every confirmed reply turns the room over once on every screen that holds it, the asking
//     one or not; the reply itself, refused or not, and a failure reach the asking screen alone.
//   - A screen that loads its records marks when it asks (`markReload`) and says when they
//     replace those it held (`recordsReplaced`): the server answers in the order it was asked, so
//     the loaded records show by themselves every request sent before the mark, and a confirmed
//     one sent after it is turned again on them.
//
// The requests run on when the screen that asked goes: the server turns the subscription all the
// same, and the other screens must learn of it.
class LiveSubscriptions
{
public:
    using Mark = ServerToggle::Mark;
    // Turns the screen's own copy of the room's subscription over (a row, the room's button).
    using Turn = std::function<void(const QString& liveInfoID)>;

    explicit LiveSubscriptions(Turn turn);
    ~LiveSubscriptions();
    LiveSubscriptions(const LiveSubscriptions&) = delete;
    LiveSubscriptions& operator=(const LiveSubscriptions&) = delete;

    // Sends the room's request unless one runs; answers whether it was sent. `asker.turn` runs
    // after a confirmed reply has turned every screen, then `asker.answered` with every reply;
    // the asking screen guards its own handlers.
    bool toggle(const QString& liveInfoID, ServerToggle::Handlers asker);
    static bool isRunning(const QString& liveInfoID);

    Mark markReload() const;
    void recordsReplaced(Mark asked);

private:
    static void turnEverywhere(const QString& liveInfoID, Mark sent);
    // Drops the confirmed requests that the records of every screen show, and will show.
    static void forgetWhatAllShow();

    Turn m_turn;
    // The requests sent so far that this screen's records show by themselves.
    Mark m_shown;
};
