#pragma once

#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <functional>

class NavigationController;
class NavigationItem;
class TabBarController;
class Window;

// A screen: it owns its view (made on first use), is told when the view loads, appears and
// disappears, carries a navigation item, and can present another screen over the whole window.
// Deleting a controller is its release: its view, its timers and its child objects go with it.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // Loads the view on first access: loadView(), then viewDidLoad().
    View* view();
    bool isViewLoaded() const;
    // Gives the controller its view; loadView() overrides call this. The controller owns the view.
    void setView(View* view);

    QString title() const;
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    ViewController* parentViewController() const;
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();

    // The nearest navigation or tab bar controller among this controller's ancestors (a container
    // is not its own: a navigation controller answers the navigation controller that holds it).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    bool hidesBottomBarWhenPushed() const;
    void setHidesBottomBarWhenPushed(bool hides);

    // Presents `controller` over the whole window, above everything presented there before; the
    // content it covers disappears and leaves the screen. Refused (with a log line, and no
    // completion, answering false) while this controller already presents another one. The
    // presenting controller owns it (it becomes its QObject child unless it has a parent already);
    // a refused controller stays the caller's.
    bool presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // On a presented controller: dismisses it and everything presented above it. On a presenting
    // controller: dismisses what it presents. A screen inside a presented container dismisses the
    // container; a window's root dismisses everything presented over it. Dismissed controllers are
    // released once the slide ends; presentedViewController() is cleared as the dismissal starts.
    // With nothing to dismiss, the completion runs at once.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    // The window showing this controller's view, else the key window; null when there is none.
    Window* presentationWindow() const;

    // True between viewWillAppear and viewWillDisappear.
    bool isVisible() const;
    // True from the start of this controller's dismissal until its release.
    bool isBeingDismissed() const { return m_dismissing; }

    // Appearance forwarding, used by containers and presentation: calls the lifecycle hooks
    // once per transition and forwards them to the children that are on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

Q_SIGNALS:
    void viewLoaded();
    // Emitted from the destructor: receivers may compare the pointer but not call into it.
    void released();

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // Containers return the children whose views are on screen, to receive appearance calls.
    virtual QList<ViewController*> childrenForAppearanceForwarding() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

    // The presented controller a dismissal that starts here takes away (with all above it).
    ViewController* dismissalTarget() const;

    QPointer<View> m_view;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_dismissing = false;
    bool m_loadingView = false;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    // The children told about the transition under way, so that its end reaches the same ones.
    QList<QPointer<ViewController>> m_forwardedChildren;
};
