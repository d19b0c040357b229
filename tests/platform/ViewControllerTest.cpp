/*
 * Tests how view controllers load their views lazily, how a window hosts a root controller and
 * sends it appearance calls, and how presenting and dismissing stack screens over that root. The
 * recording controllers append "name:event" strings to a shared log, so each test checks the exact
 * order of load, will/did appear and will/did disappear calls. Controllers the window lets go of
 * are deleted later, so tests run processDeferredDeletes before checking that a QPointer went
 * null. The PresentationTest fixture builds a tab bar holding a navigation stack rooted at "home",
 * shows it in a window, and clears the log so each test sees only its own calls.
 */
#include "RecordingController.h"
#include "support/ManualClock.h"

#include "platform/ui/Screen.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The view is made on the first view() call only; a second call must return the same object and
// log no second load. A fresh view fills the screen bounds with a fully transparent background
// (alpha 0).
TEST(ViewControllerTest, ViewLoadsOnFirstUseOnly)
{
    QStringList log;
    RecordingViewController controller("a", &log);
    QSignalSpy loaded(&controller, &ViewController::viewLoaded);
    EXPECT_FALSE(controller.isViewLoaded());

    View* view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(log, QStringList{ "a:load" });
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(view->frame(), Screen::bounds());
    EXPECT_EQ(view->backgroundColor().alpha(), 0);
}

// Both deletion orders are run: if the parent widget deletes the view first, the controller must
// notice and not delete it again; if the controller goes first, it takes the view with it. Either
// way released fires exactly once.
TEST(ViewControllerTest, ReleaseTakesTheViewAlongWhateverGoesFirst)
{
    for (const bool viewGoesFirst : { false, true }) {
        SCOPED_TRACE(viewGoesFirst ? "view deleted by its parent widget first" : "controller deleted first");
        auto parentWidget = std::make_unique<QWidget>();
        auto* controller = new ViewController;
        QSignalSpy released(controller, &ViewController::released);
        QPointer<View> view = controller->view();
        // Parenting the view to another widget gives that widget ownership too, which sets up the
        // two competing owners.
        view->setParent(parentWidget.get());
        if (viewGoesFirst)
            parentWidget.reset();
        delete controller; // a double delete here would be caught by the address sanitizer
        EXPECT_TRUE(view.isNull());
        EXPECT_EQ(released.count(), 1);
    }
}

TEST(WindowTest, RootAppearsWhenTheWindowShowsAndLeavesWhenReplaced)
{
    QStringList log;
    QPointer<RecordingViewController> first = new RecordingViewController("first", &log);
    Window window;
    window.setRootViewController(first);
    // Setting a root before the window is shown loads its view and sizes it to the window's
    // 375×667 rect; appearance calls wait for makeKeyAndVisible.
    EXPECT_EQ(log, QStringList{ "first:load" }) << "a window not on screen sends no appearance calls";
    EXPECT_EQ(first->view()->geometry(), QRect(0, 0, 375, 667));

    window.makeKeyAndVisible();
    EXPECT_EQ(Window::keyWindow(), &window);
    EXPECT_EQ(log, (QStringList{ "first:load", "first:willAppear", "first:didAppear" }));

    log.clear();
    auto* second = new RecordingViewController("second", &log);
    window.setRootViewController(second);
    // The new root loads first, then will-calls for both controllers come before any did-call, the
    // outgoing one before the incoming one at each stage.
    EXPECT_EQ(log, (QStringList{ "second:load", "first:willDisappear", "second:willAppear", "first:didDisappear", "second:didAppear" }));
    // The old root is deleted later, so its QPointer only turns null once deferred deletes run.
    processDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "the window released the root it had adopted";
    EXPECT_EQ(second->view()->parentWidget(), &window);
}

// A tab bar controller holding a navigation stack ("home" at its root) and a second tab, as the
// application's window holds it; screens are presented from any of them.
class PresentationTest : public ::testing::Test
{
protected:
    // Tests with cases call SetUp again to rebuild a fresh hierarchy; assigning to window destroys
    // the previous window.
    void SetUp() override
    {
        tabs = new Recording<TabBarController>("tabs", &log);
        home = new RecordingViewController("home", &log);
        navigation = new NavigationController(home);
        tabs->setViewControllers({ navigation, new RecordingViewController("other", &log) });
        window = shownWindow(tabs);
        // Cleared so the loads and appearances of building the hierarchy don't count in any test.
        log.clear();
    }

    // The controller logs to the fixture's log; whoever presents it takes it over.
    RecordingViewController* controller(const QString& name) { return new RecordingViewController(name, &log); }

    ManualClock clock;
    QStringList log;
    Recording<TabBarController>* tabs = nullptr;
    NavigationController* navigation = nullptr;
    RecordingViewController* home = nullptr;
    std::unique_ptr<Window> window;
};

TEST_F(PresentationTest, PresentedScreenCoversTheWindowWhoeverPresentsIt)
{
    // Presenting from the root, from a controller nested in it, or from a screen that is itself
    // presented must all cover the whole window in the same way.
    const QStringList presenters{ "tabs", "home", "presented" };
    for (const QString& presenterName : presenters) {
        SCOPED_TRACE(presenterName.toStdString());
        SetUp();
        // The cast gives the conditional operator one common pointer type for the two recording
        // classes.
        ViewController* presenter = presenterName == "tabs" ? static_cast<ViewController*>(tabs) : home;
        if (presenterName == "presented") {
            presenter = controller("first");
            home->presentViewController(presenter, false);
        }
        log.clear();
        auto* modal = controller("modal");
        int completions = 0;
        // A non-animated presentation runs its completion right away, exactly once.
        presenter->presentViewController(modal, false, [&] { ++completions; });

        EXPECT_EQ(completions, 1);
        EXPECT_EQ(presenter->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), presenter);
        EXPECT_EQ(window->topPresentedViewController(), modal);
        EXPECT_EQ(window->children().last(), modal->view()) << "the newest presented view is on top";
        EXPECT_EQ(modal->view()->geometry(), window->rect());
        EXPECT_TRUE(modal->view()->isVisible());
        EXPECT_FALSE(tabs->view()->isVisible()) << "covered content leaves the screen";
        EXPECT_TRUE(log.endsWith("modal:didAppear"));
        EXPECT_TRUE(modal->isVisible());
        EXPECT_FALSE(home->isVisible());
    }
}

TEST_F(PresentationTest, PresentingSendsAppearanceCallsInOrder)
{
    auto* modal = controller("modal");
    home->presentViewController(modal, false);
    // Every visible covered controller, tabs and then home, gets willDisappear before the modal's
    // willAppear, and the did-calls follow in that same order.
    EXPECT_EQ(log, (QStringList{ "modal:load", "tabs:willDisappear", "home:willDisappear", "modal:willAppear", "tabs:didDisappear",
                       "home:didDisappear", "modal:didAppear" }));
    EXPECT_EQ(navigation->visibleViewController(), modal);
}

// While home already presents, a second presentation is refused: its completion never runs and its
// view is never loaded. The test owns it through unique_ptr because nothing adopts it.
TEST_F(PresentationTest, SecondPresentationIsRefusedWhilePresenting)
{
    auto* first = controller("first");
    home->presentViewController(first, false);
    std::unique_ptr<ViewController> second(controller("second"));
    bool completed = false;
    home->presentViewController(second.get(), false, [&] { completed = true; });

    EXPECT_FALSE(completed);
    EXPECT_EQ(home->presentedViewController(), first);
    EXPECT_EQ(window->presentedViewControllers(), QList<ViewController*>{ first });
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(second->presentingViewController(), nullptr);
}

struct DismissCase
{
    const char* caller;    // "tabs", the window's root, presents nothing itself
    QStringList remaining; // presented controllers left in the window
    QStringList log;
};

TEST_F(PresentationTest, DismissTakesAwayTheRightPartOfAChain)
{
    // The chain is home→a→b. Dismissing from b, which presents nothing, removes b itself and
    // uncovers a; from a, home or tabs it removes the whole chain. Only b, the one on screen, gets
    // disappear calls, since a was already covered.
    const DismissCase cases[] = {
        { "a", {}, { "b:willDisappear", "tabs:willAppear", "home:willAppear", "b:didDisappear", "tabs:didAppear", "home:didAppear" } },
        { "b", { "a" }, { "b:willDisappear", "a:willAppear", "b:didDisappear", "a:didAppear" } },
        { "home", {}, { "b:willDisappear", "tabs:willAppear", "home:willAppear", "b:didDisappear", "tabs:didAppear", "home:didAppear" } },
        { "tabs", {}, { "b:willDisappear", "tabs:willAppear", "home:willAppear", "b:didDisappear", "tabs:didAppear", "home:didAppear" } },
    };
    for (const DismissCase& dismissCase : cases) {
        SCOPED_TRACE(dismissCase.caller);
        SetUp();
        QPointer<ViewController> a = controller("a");
        QPointer<ViewController> b = controller("b");
        home->presentViewController(a, false);
        a->presentViewController(b, false);
        log.clear();

        // The QPointers convert to plain pointers for the lookup.
        const QHash<QString, ViewController*> callers{ { "a", a }, { "b", b }, { "home", home }, { "tabs", tabs } };
        ViewController* caller = callers.value(dismissCase.caller);
        int completions = 0;
        caller->dismissViewController(false, [&] { ++completions; });

        EXPECT_EQ(completions, 1);
        EXPECT_EQ(log, dismissCase.log);
        EXPECT_EQ(objectNames(window->presentedViewControllers()), dismissCase.remaining);
        const bool aStays = dismissCase.remaining.contains("a");
        // The presenter's link is cleared as the dismissal starts, not when it ends.
        EXPECT_EQ(home->presentedViewController(), aStays ? a.data() : nullptr) << "cleared when the dismissal starts";
        EXPECT_EQ(a->presentedViewController(), nullptr);
        processDeferredDeletes();
        EXPECT_TRUE(b.isNull());
        EXPECT_EQ(a.isNull(), !aStays);
        EXPECT_EQ(tabs->view()->isVisible(), !aStays);
    }
}

// Dismissing from a screen pushed inside a presented navigation stack dismisses the whole stack;
// only the visible "register" screen gets disappear calls.
TEST_F(PresentationTest, DismissFromInsideAPresentedStackDismissesTheStack)
{
    auto* loginRoot = controller("login");
    QPointer<NavigationController> loginStack = new NavigationController(loginRoot);
    tabs->presentViewController(loginStack, false);
    auto* registration = controller("register");
    loginStack->pushViewController(registration, false);
    log.clear();

    registration->dismissViewController(false);

    EXPECT_EQ(log,
        (QStringList{ "register:willDisappear", "tabs:willAppear", "home:willAppear", "register:didDisappear", "tabs:didAppear", "home:didAppear" }))
        << "the tab bar controller appears again once the login screens are gone";
    processDeferredDeletes();
    EXPECT_TRUE(loginStack.isNull());
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
}

// An animated presentation runs its completion only once the slide ends. The view starts below the
// screen and the covered content stays visible until then; advanceUntil moves the manual clock
// until the condition holds, giving up after 2000 ms.
TEST_F(PresentationTest, AnimatedPresentationSlidesUpAndDismissalReleasesAfterSliding)
{
    QPointer<ViewController> modal = controller("modal");
    bool presented = false;
    tabs->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_FALSE(presented);
    EXPECT_GT(modal->view()->y(), 0) << "starts below the screen";
    EXPECT_TRUE(tabs->view()->isVisible()) << "stays on screen while it is being covered";
    ASSERT_TRUE(clock.advanceUntil([&] { return presented; }, 2000));
    EXPECT_EQ(modal->view()->pos(), QPoint(0, 0));
    EXPECT_TRUE(log.endsWith("modal:didAppear"));

    log.clear();
    bool dismissed = false;
    modal->dismissViewController(true, [&] { dismissed = true; });
    // The link clears at once, although the view keeps sliding and the controller stays alive.
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_FALSE(dismissed);
    EXPECT_FALSE(modal.isNull()) << "kept until the slide ends";
    ASSERT_TRUE(clock.advanceUntil([&] { return modal.isNull(); }, 2000));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(
        log, (QStringList{ "modal:willDisappear", "tabs:willAppear", "home:willAppear", "modal:didDisappear", "tabs:didAppear", "home:didAppear" }));
}

// Deleting a presented controller directly still unlinks it from the window and its presenter and
// uncovers the content, which gets only appear calls.
TEST_F(PresentationTest, ReleasingAPresentedScreenWithoutDismissalUncoversTheContent)
{
    auto* modal = controller("modal");
    home->presentViewController(modal, false);
    log.clear();

    delete modal;

    EXPECT_TRUE(window->presentedViewControllers().isEmpty());
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(tabs->view()->isVisible());
    EXPECT_EQ(log, (QStringList{ "tabs:willAppear", "home:willAppear", "tabs:didAppear", "home:didAppear" }));
}

TEST_F(PresentationTest, ReplacingTheRootTakesPresentedScreensAway)
{
    QPointer<ViewController> modal = controller("modal");
    home->presentViewController(modal, false);
    QPointer<ViewController> oldRoot = tabs;
    log.clear();

    window->setRootViewController(controller("next"));

    // The covered old root logs nothing; only the modal on screen disappears as the new root
    // appears.
    EXPECT_EQ(log, (QStringList{ "next:load", "modal:willDisappear", "next:willAppear", "modal:didDisappear", "next:didAppear" }));
    EXPECT_TRUE(window->presentedViewControllers().isEmpty());
    processDeferredDeletes();
    EXPECT_TRUE(modal.isNull());
    EXPECT_TRUE(oldRoot.isNull());
}

} // namespace
