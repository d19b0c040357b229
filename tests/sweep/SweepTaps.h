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
    // A tap every row gets (the lists' pulls): a screen without its target has nothing to tap. A
    // row's own taps must find theirs.
    bool optional = false;
    // A tap made first, while the screen's reads are still answered, which brings what this tap
    // is made on into view (a tab whose list is then pulled); answers as `perform` does.
    std::function<bool(ViewController* screen)> before = {};
    // The tap sends one request: "errorcode 1 after a first answer" would answer it and leave
    // nothing to weather, so that fault is not played on it.
    bool sendsOne = false;
};

// The pulls every screen's lists get: the first list in view with a pull-down header, pulled down;
// the first in view with a footer that can load more, pulled up.
const QList<SweepTap>& pullTaps();
// Taps the button titled `title` that shows on the screen or its bar, as a finger does (a tab, a
// form's send), once `fill` has typed the form's fields, and answers "确定" to a question the tap
// asks.
SweepTap tapOn(const char* name, const char* title, std::function<void(ViewController* screen)> fill = {});
// Taps the first view in view named `objectName`, once `fill` has run: a toggle drawn as a
// picture, a row's button, a picture that picks its row.
SweepTap tapOnNamed(const char* name, const char* objectName, std::function<void(ViewController* screen)> fill = {});
// Taps the view named `objectName` that is `index`th in view from the left (then from the top):
// one day of a strip where the first ones are taken already.
SweepTap tapOnNthNamed(const char* name, const char* objectName, int index);
// The same, for the first such view in view inside a view of the class `within` (a row's button
// where the screen's header has one of the same name).
SweepTap tapOnNamedWithin(const char* name, const char* objectName, const char* within);
// Swipes the first view in view named `objectName` (pages turned to the next month), and lets a
// list or pages come to rest.
SweepTap swipeOn(const char* name, const char* objectName, Swipe direction);
// `share`, then the first target on the sheet it brought up: a share is reported once made.
SweepTap sharedThrough(const SweepTap& share);
// A form's fill that types `text`, key by key, into the text being edited on the screen's window
// (the comment box a tap brought up), or else into the first one in view that can be edited.
std::function<void(ViewController* screen)> typing(const char* text);
// `then`, made once `first` has shown what it is made on: "<first>, <then>".
SweepTap after(const SweepTap& first, const SweepTap& then);
// The tap, said to send one request (see `SweepTap::sendsOne`).
SweepTap sendingOne(SweepTap tap);
// The pulls made once `first` has shown its list.
QList<SweepTap> pullsAfter(const SweepTap& first);
// Every tap made on the row's screen: the pulls, then its own.
QList<SweepTap> tapsOf(const SweepScreen& row);
