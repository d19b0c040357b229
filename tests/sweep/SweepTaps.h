// The taps the sweeps make on a screen once its first reads were answered: what starts the
// requests a screen sends after it opened (a list pulled down or up, a tab chosen, a form sent).
#pragma once

#include <QList>
#include <functional>
#include <string>

#include "support/Taps.h"

class ViewController;
struct SweepScreen;

struct SweepTap
{
    std::string name;
    // Taps on the screen; answers whether the screen showed what the tap is made on.
    std::function<bool(ViewController* screen)> perform;
    // A tap made first, while the screen's reads are still answered, which brings what this tap
    // is made on into view (a tab whose list is then pulled); answers as `perform` does.
    std::function<bool(ViewController* screen)> before = {};
    // The tap sends more than one request, at once or once its first is answered (a login's
    // details, a join's signing, a tab's several feeds). A tap that sends one leaves no expired
    // reply with "errorcode 1 after a first answer": that case checks the answered tap instead
    // (one request, no expiry, the user still logged in).
    bool sendsSeveral = false;
    // On a screen that polls, the action the tap's own request asks when a poll makes it (a live
    // room's pull-up turns its next poll to the older page); other taps there send at once.
    const char* asks = nullptr;
    // The tap shows another list in the same view once its request ends, however it ends (a
    // star page's tab): the view's rows and footer are then the other list's, not compared.
    bool showsAnotherList = false;
    // Without tapping: whether the screen shows what the tap is made on (set on the pulls, whose
    // lists a row says it has not).
    std::function<bool(ViewController* screen)> canBeMade = {};
    // The tap's send goes by POST (a form's, with a picture uploaded first or not), whose reply the
    // client hands over as it comes: "errorcode 1" there is a refusal with the server's word, which
    // the form shows, and the session goes on.
    bool byPost = false;
    // The tap's send uploads a picture to the media address first, whose reply carries no session:
    // the tap meets the faults of a reply made in time or later than the stay, not the expired
    // ones (a room's polls would meet those beside it).
    bool uploadsFirst = false;
};

// The pulls of a screen's first list in view: pulled down where a header refreshes it, pulled up
// where its footer can load more (the footer hides on a list that is complete or has no rows).
enum class SweepPulls { None, Down, Up, DownAndUp };

// The pulls a screen's lists can get: the first list in view with a pull-down header, pulled down;
// the first in view with a footer that can load more, pulled up.
const QList<SweepTap>& pullTaps();
// Those of `pullTaps()` that `pulls` holds, or those it does not.
QList<SweepTap> pullTapsIn(SweepPulls pulls);
QList<SweepTap> pullTapsNotIn(SweepPulls pulls);
// `widget` itself when it is of the class `className`, else the nearest view around it that is;
// null when none is.
QWidget* enclosing(QWidget* widget, const char* className);
// Taps the button titled `title` that shows on the screen or its bar, as a finger does (a tab, a
// form's send), once `fill` has typed the form's fields, and answers "确定" to a question the tap
// asks.
SweepTap tapOn(const char* name, const char* title, std::function<void(ViewController* screen)> fill = {});
// Taps the first view in view named `objectName`, once `fill` has run: a toggle drawn as a
// picture, a row's button, a picture that picks its row.
SweepTap tapOnNamed(const char* name, const char* objectName, std::function<void(ViewController* screen)> fill = {});
// Taps the row of the class `rowClass` (a list's cell) holding the view named `objectName` that is
// `index`th in view from the left, then from the top: an entry of a filter's list, a month of a
// strip, where the first ones are taken already.
SweepTap tapOnRowHolding(const char* name, const char* rowClass, const char* objectName, int index);
// The same, for the first such view in view inside a view of the class `within` (a row's button
// where the screen's header has one of the same name).
SweepTap tapOnNamedWithin(const char* name, const char* objectName, const char* within);
// Swipes the first view in view named `objectName` (pages turned to the next month), and lets a
// list or pages come to rest.
SweepTap swipeOn(const char* name, const char* objectName, Swipe direction);
// Taps the button titled `title` on the sheet or dialog showing (the payment's 支付).
SweepTap tapOnSheet(const char* name, const char* title);
// `share`, then the first target on the sheet it brought up: a share is reported once made.
SweepTap sharedThrough(const SweepTap& share);
// A form's fill that types `text`, key by key, into the text being edited on the screen's window
// (the comment box a tap brought up), or else into the first one in view that can be edited.
std::function<void(ViewController* screen)> typing(const char* text);
// `then`, made once `first` has shown what it is made on: "<first>, <then>".
SweepTap after(const SweepTap& first, const SweepTap& then);
// The tap, said to send more than one request (see `SweepTap::sendsSeveral`).
SweepTap sendingSeveral(SweepTap tap);
// The tap, said to upload a picture first (see `SweepTap::uploadsFirst`).
SweepTap uploadingFirst(SweepTap tap);
// The tap, said to send by POST (see `SweepTap::byPost`).
SweepTap sendingByPost(SweepTap tap);
// The tap, said to show another list in the same view (see `SweepTap::showsAnotherList`).
SweepTap showingAnotherList(SweepTap tap);
// The pulls made once `first` has shown its list.
QList<SweepTap> pullsAfter(const SweepTap& first);
// Every tap made on the row's screen: the pulls its first list in view takes, then its own.
QList<SweepTap> tapsOf(const SweepScreen& row);
