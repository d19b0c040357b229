// The screens the sweeps open: one row per destination, with the inputs it is opened with and the
// way its opener shows it (a tab root selected, pushed on the stack the user sees, or presented in
// a navigation stack of its own).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "SweepTaps.h"
#include "core/navigation/Route.h"

class AppFrame;
class ViewController;

struct SweepScreen
{
    // PushedByHand: a screen without a destination of its own, which the screen a user taps in
    // makes and pushes itself (the message centre from the own page); `destination` is then that
    // opener's, so the row runs once the opener's area is registered. With `presentedBy`, the
    // screen pushed so is the opener, and the row's screen is the one it presents (the phone
    // binding's forms).
    // Launched: the application's start-up, on the frame's own delegate: the root tab bar with the
    // launch advertisement over it, the version checked once the first frame is out; the row's
    // screen is that root, and it leaves as the application closes.
    enum class Opener { TabRoot, Pushed, Presented, PushedByHand, Launched };

    const char* name;
    Destination destination;
    Opener opener;
    // The route, given the scripted server's root ("http://127.0.0.1:<port>/") for the screens
    // whose input is an address.
    std::function<Route(const QString& serverBase)> route;
    // For PushedByHand: makes the screen as its opener does.
    std::function<ViewController*()> make = {};
    // Why the screen asks the API server nothing as it opens, for a screen that does not: its
    // expired-reply cases then have no reply to weather.
    const char* sendsNothing = nullptr;
    // The taps on the screen that send, besides the lists' pulls every screen gets (pullTaps()).
    QList<SweepTap> taps = {};
    // The action whose answer the screen reads as one record (a star's page reads its star so), for
    // the reads the sweeps answer: a list there would show the screen's no-network view.
    const char* recordAction = nullptr;
    // The action whose answer is one text, "1" (the code a verification form is then sent with).
    const char* textAction = nullptr;
    // The values the record of `recordAction` takes (a room that has not begun).
    QJsonObject recordWith = {};
    // The action whose full page (see `sweepFullPage`) has its first records take these values,
    // for a screen that shows what a tap is made on only for records of a kind (a task ready to
    // claim).
    std::pair<const char*, QList<QJsonObject>> pageWith = {};
    // The actions the screen asks again on timers of their own, each a chain of its own (a live
    // room's posts and comments): an expired reply ends its own chain, and the others run on
    // until their next request is answered "expired" too, or, after another login, on.
    QList<const char*> pollChains = {};
    // Pushed over the Discover tab's stack, as the Discover screen pushes it, not over Home's.
    bool overDiscover = false;
    // Opened with nobody logged in: its requests carry no session, and an expired reply still asks
    // for a login, once.
    bool loggedOut = false;
    // The pulls its first list in view takes once its reads are answered with full pages; each
    // one it does not take is checked to find nothing to pull instead, but those that end at
    // once.
    SweepPulls pulls = SweepPulls::DownAndUp;
    // Its pull-down refreshes more than its list (see `SweepTap::sendsSeveral`).
    bool pullDownSendsSeveral = false;
    // The action its pull-up's own request asks, when a poll makes it (see `SweepTap::asks`).
    const char* pullUpAsks = nullptr;
    // The texts the screen shows once its first read ends, however it ends (the apply form's
    // contact rows, the default ones when no answer names them): not an expired reply's word.
    QStringList shownOnItsEnd = {};
    // Pulls its first list in view can be given that end at once and send nothing (a room that
    // has not begun has no older posts): each is made and checked to do so, not swept with the
    // faults.
    SweepPulls pullsEndingAtOnce = SweepPulls::None;
    // For PushedByHand: presents the row's screen from the screen `make` made and pushed, as a tap
    // there does, and answers it (null when nothing was presented).
    std::function<ViewController*(ViewController* opener)> presentedBy = {};
    // With `sendsNothing`: what it opens on comes from an address of its own, on the scripted
    // server too (the web page's), so the faults play on that.
    bool loadsItsAddress = false;
};

// Whether the row's screen asks the scripted server nothing as it opens: the faults would play on
// nothing, so its opening meets one fault, which checks that nothing is asked, and its taps
// meet the faults.
bool asksNothingAsItOpens(const SweepScreen& row);

// Every row: one per destination, and the screens pushed by hand.
const QList<SweepScreen>& sweepScreens();
// The destinations that have a factory but no row, by name; empty when the table is whole.
QStringList destinationsWithoutSweepRow();
// The destinations that no area registered (yet), by name: their rows are skipped.
QStringList unregisteredDestinations();

// Opens the row's screen on `frame` as its opener does: a tab root in a third tab, selected; the
// others through the router, or pushed on the visible stack as their opener pushes them. Answers
// the screen, or null.
ViewController* openAsItsOpenerDoes(const SweepScreen& row, AppFrame& frame, const QString& serverBase);
// Leaves the screen the way it came: back to the stack's root, the presented stack dismissed, or
// the first tab selected and the screen's tab taken away.
void leaveAsItCame(const SweepScreen& row, AppFrame& frame, ViewController* screen);
