/*
 * Searches a window's ProgressHUD children for one in spinner mode whose state passes a predicate:
 * showing, present, or fully up. The two waits poll these checks through waitUntil.
 */
#include "support/Spinner.h"

#include "platform/ui/ProgressHUD.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

template<typename Pred>
bool anySpinner(const QWidget* window, Pred pred)
{
    if (!window)
        return false;
    const QList<ProgressHUD*> huds = window->findChildren<ProgressHUD*>();
    // A HUD in any other mode never counts, whatever its state.
    return std::any_of(huds.cbegin(), huds.cend(), [&](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && pred(hud->state()); });
}

} // namespace

bool spinnerShowing(const QWidget* window)
{
    return anySpinner(window, [](ProgressHUD::State s) { return s == ProgressHUD::State::Shown || s == ProgressHUD::State::FadingIn; });
}

bool spinnerPresent(const QWidget* window)
{
    return anySpinner(window, [](ProgressHUD::State s) { return s != ProgressHUD::State::Hidden; });
}

bool waitForSpinnerGone(const QWidget* window, int timeoutMs)
{
    // A QPointer reads as null once the window is deleted, and a null window has no spinner, so a
    // window closed during the wait counts as gone.
    const QPointer<const QWidget> watched(window);
    return waitUntil([&] { return !spinnerPresent(watched); }, timeoutMs);
}

bool waitForSpinnerUp(const QWidget* window, int timeoutMs)
{
    const QPointer<const QWidget> watched(window);
    // Only Shown counts here; FadingIn does not.
    return waitUntil([&] { return anySpinner(watched, [](ProgressHUD::State s) { return s == ProgressHUD::State::Shown; }); }, timeoutMs);
}
