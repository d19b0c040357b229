#pragma once

#include "support/WaitUntil.h"

class QWidget;

// The shared loading spinner, as a finger meets it on a window.
//
// Showing: fading in or up; what a user sees as "loading".
// Present: anything but hidden. A spinner still fading out takes touches meant for what lies
// beneath, so a test that taps waits until none is present, not merely until none shows.
[[nodiscard]] bool spinnerShowing(const QWidget* window);
[[nodiscard]] bool spinnerPresent(const QWidget* window);
[[nodiscard]] bool waitForSpinnerGone(const QWidget* window, int timeoutMs = patienceMs());
// Waits until a spinner has fully faded in. One dismissed while it still fades in goes only once
// it is up, and counts as showing until then: a test that looks at once for its end waits first.
[[nodiscard]] bool waitForSpinnerUp(const QWidget* window, int timeoutMs = patienceMs());
