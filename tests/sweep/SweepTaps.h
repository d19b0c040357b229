// The taps the sweeps make on a screen once its first reads were answered: what starts the
// requests a screen sends after it opened (a list pulled down or up, a tab chosen, a form sent).
#pragma once

#include <QList>
#include <functional>

class ViewController;
struct SweepScreen;

struct SweepTap
{
    const char* name;
    // Taps on the screen; answers whether the screen showed what the tap is made on.
    std::function<bool(ViewController* screen)> perform;
    // A tap every row gets (the lists' pulls): a screen without its target has nothing to tap. A
    // row's own taps must find theirs.
    bool optional = false;
};

// The pulls every screen's lists get: the first list in view with a pull-down header, pulled down;
// the first in view with a footer that can load more, pulled up.
const QList<SweepTap>& pullTaps();
// Taps the button titled `title` that shows on the screen or its bar, as a finger does (a tab, a
// form's send), once `fill` has typed the form's fields, and answers "确定" to a question the tap
// asks.
SweepTap tapOn(const char* name, const char* title, std::function<void(ViewController* screen)> fill = {});
// Every tap made on the row's screen: the pulls, then its own.
QList<SweepTap> tapsOf(const SweepScreen& row);
