#pragma once

#include "platform/ui/ViewController.h"

class NavigationBar;

// A stack of screens under a navigation bar (status bar 20 + bar 44 = 64 points). Pushing slides
// the new screen in from the right; popping releases the screens taken off the stack.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* rootViewController = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    // What lies above the stack's screens: the status bar, then the bar alone, 64 points in all.
    // Screens size themselves by these names.
    static constexpr double statusBarHeight = 20;
    static constexpr double barContentHeight = 44;
    static constexpr double barHeight = statusBarHeight + barContentHeight;

    virtual void pushViewController(ViewController* controller, bool animated);
    ViewController* popViewControllerAnimated(bool animated);
    QList<ViewController*> popToRootViewControllerAnimated(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    ViewController* topViewController() const;
    // The top screen, or what it presents when it presents a screen.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar() const;
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // The edge swipe that pops the top screen. A screen that allows it switches it on.
    bool isInteractivePopGestureEnabled() const;
    void setInteractivePopGestureEnabled(bool enabled);
    // Asked when an edge swipe starts; the swipe pops only when this answers true.
    virtual bool gestureRecognizerShouldBegin() const;
    // Pops the top screen as a finished edge swipe does, when the gesture may begin.
    bool performInteractivePop();

    // True while a push or pop animation runs.
    bool isTransitioning() const;

Q_SIGNALS:
    void stackChanged();

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearanceForwarding() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves from the screen that was on top to the one on top now (the stack is already
    // updated), sliding forward or back; `removed` are released once it ends.
    void transition(ViewController* from, ViewController* to, bool forward, bool animated, const QList<ViewController*>& removed);
    // Jumps a running push or pop animation to its end, so that the next change starts clean.
    void completeTransition();
    void releaseRemoved(const QList<QPointer<ViewController>>& removed);
    void placeChildView(ViewController* controller);
    void layoutViews();
    void updateNavigationBar();
    // A screen of the stack was deleted outright: the stack closes the gap (on the next turn of
    // the run loop, once the screen is gone).
    void watchRelease(ViewController* controller);
    void pruneReleasedControllers();

    struct Private;
    std::unique_ptr<Private> d;
};
