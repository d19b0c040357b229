/*
 * Tests of the navigation controller's stack. Recording screens log their appearance calls, and
 * each push, pop or replacement is checked for the order of those calls, the resulting stack and
 * which controllers get released. Other tests cover bar layout and item display, the interactive
 * pop gesture, changes made during a slide, and screens covered by a modal. Each test starts from
 * a stack holding only "root", shown in a window, with the log cleared. Animated transitions are
 * run forward with the manual clock's advanceUntil, and releases show up by running deferred
 * deletes and checking QPointers.
 */
#include "RecordingController.h"
#include "support/ManualClock.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A navigation stack with "root" at its bottom, the window's root on screen.
class NavigationControllerTest : public ::testing::Test
{
public: // the case table drives the fixture
    // The log is cleared last, so the calls made when the window shows root appear in no expected
    // list. The table test calls SetUp again for each row, which replaces the stack and the
    // window.
    void SetUp() override
    {
        root = controller("root");
        navigation = new NavigationController(root);
        window = shownWindow(navigation);
        log.clear();
    }

    // Every controller made here writes into the same fixture log, so calls from several screens
    // land in one list in the order they happen.
    RecordingViewController* controller(const QString& name) { return new RecordingViewController(name, &log); }

    // Pushes screens without animation, then forgets what they logged.
    void pushAll(const QStringList& names)
    {
        for (const QString& name : names)
            navigation->pushViewController(controller(name), false);
        log.clear();
    }

    // Searches only the stack, bottom first, and returns the first match, or nullptr when no
    // controller on the stack has that name.
    ViewController* named(const QString& name) const
    {
        for (ViewController* controller : navigation->viewControllers()) {
            if (controller->objectName() == name)
                return controller;
        }
        return nullptr;
    }

    ManualClock clock;
    QStringList log;
    RecordingViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    std::unique_ptr<Window> window;
};

// One row of the stack table: the screens pushed beforehand, the change to make, the expected
// stack afterwards, the names expected to be released, and the expected log.
struct StackCase
{
    const char* name;
    QStringList pushedBefore;
    std::function<QStringList(NavigationControllerTest&)> change; // answers the controllers taken off
    QStringList stack;
    QStringList released;
    QStringList log;
};

TEST_F(NavigationControllerTest, StackChangesSendAppearanceCallsAndReleaseWhatLeaves)
{
    // Pops log only the top screen leaving and the new top appearing; screens in between, like c
    // in "pop to middle", get no calls. Pushes and replacements log the new screen's load before
    // anything else.
    const StackCase cases[] = {
        { "push", {},
            [](NavigationControllerTest& t) {
                t.navigation->pushViewController(t.controller("b"), false);
                return QStringList{};
            },
            { "root", "b" }, {}, { "b:load", "root:willDisappear", "b:willAppear", "root:didDisappear", "b:didAppear" } },
        { "pop", { "b" }, [](NavigationControllerTest& t) { return objectNames({ t.navigation->popViewControllerAnimated(false) }); }, { "root" },
            { "b" }, { "b:willDisappear", "root:willAppear", "b:didDisappear", "root:didAppear" } },
        { "pop to root", { "b", "c" }, [](NavigationControllerTest& t) { return objectNames(t.navigation->popToRootViewControllerAnimated(false)); },
            { "root" }, { "b", "c" }, { "c:willDisappear", "root:willAppear", "c:didDisappear", "root:didAppear" } },
        { "pop to middle", { "b", "c", "d" },
            [](NavigationControllerTest& t) { return objectNames(t.navigation->popToViewController(t.named("b"), false)); }, { "root", "b" },
            { "c", "d" }, { "d:willDisappear", "b:willAppear", "d:didDisappear", "b:didAppear" } },
        { "replace stack", { "b" },
            [](NavigationControllerTest& t) {
                t.navigation->setViewControllers({ t.root, t.controller("e") });
                return QStringList{};
            },
            { "root", "e" }, { "b" }, { "e:load", "b:willDisappear", "e:willAppear", "b:didDisappear", "e:didAppear" } },
    };
    for (const StackCase& stackCase : cases) {
        SCOPED_TRACE(stackCase.name);
        // Each row starts from a fresh root-only stack. The previous row's window is replaced
        // here.
        SetUp();
        pushAll(stackCase.pushedBefore);
        // Names and guarded pointers are taken before the change, so controllers deleted later
        // still have a name to report.
        QList<QPair<QString, QPointer<ViewController>>> before;
        for (ViewController* controller : navigation->viewControllers())
            before.append({ controller->objectName(), controller });

        const QStringList takenOff = stackCase.change(*this);

        EXPECT_EQ(log, stackCase.log);
        EXPECT_EQ(objectNames(navigation->viewControllers()), stackCase.stack);
        // Pushes and setViewControllers rows answer an empty list, so the answered names are
        // compared only for pops.
        if (!takenOff.isEmpty()) {
            EXPECT_EQ(takenOff, stackCase.released) << "pops answer what they took off, bottom first";
        }
        EXPECT_TRUE(navigation->topViewController()->view()->isVisible());
        // Controllers taken off stay alive until the deferred deletes run here, so the released
        // list is built only after this call.
        processDeferredDeletes();
        QStringList released;
        // The released list follows the stack as it was before the change, bottom first. For
        // example, "pop to middle" yields c and then d.
        for (const auto& [name, controller] : before) {
            if (controller.isNull())
                released.append(name);
        }
        EXPECT_EQ(released, stackCase.released);
    }
}

TEST_F(NavigationControllerTest, PoppingTheRootDoesNothing)
{
    // With only the root on the stack, pop answers nullptr and pop-to-root answers an empty list,
    // and neither logs a call.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
    EXPECT_TRUE(navigation->popToRootViewControllerAnimated(false).isEmpty());
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{ root });
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(root->isVisible());
}

TEST_F(NavigationControllerTest, PushedScreenKnowsItsStackUntilReleased)
{
    auto* pushed = controller("b");
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(pushed->navigationController(), navigation);
    EXPECT_EQ(pushed->parentViewController(), navigation);
    EXPECT_EQ(navigation->navigationController(), nullptr) << "a stack is not its own navigation controller";
}

TEST_F(NavigationControllerTest, BarOnTopAndContentBelowIt)
{
    auto* pushed = controller("b");
    navigation->pushViewController(pushed, false);
    // The window is 375 by 667. The bar takes the top 64, so the pushed screen's content gets 667
    // - 64 = 603.
    EXPECT_EQ(navigation->navigationBar()->geometry(), QRect(0, 0, 375, 64));
    EXPECT_EQ(QRect(pushed->view()->mapTo(window.get(), QPoint(0, 0)), pushed->view()->size()), QRect(0, 64, 375, 603));

    navigation->setNavigationBarHidden(true);
    EXPECT_FALSE(navigation->navigationBar()->isVisible());
    // With the bar hidden, the content starts at 0 and takes the whole 667.
    EXPECT_EQ(QRect(pushed->view()->mapTo(window.get(), QPoint(0, 0)), pushed->view()->size()), QRect(0, 0, 375, 667));
}

TEST_F(NavigationControllerTest, BarShowsTheTopScreensItem)
{
    NavigationBar* bar = navigation->navigationBar();
    root->setTitle("首页");
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_FALSE(bar->backButton()->isVisible()) << "nothing to go back to";

    auto* pushed = controller("b");
    pushed->setTitle("详情");
    auto* share = new QPushButton("分享");
    share->resize(44, 44);
    pushed->navigationItem()->setRightBarButtonItem(share);
    QPointer<QPushButton> guardedShare = share;
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(bar->titleLabel()->text(), "详情");
    EXPECT_TRUE(share->isVisible());
    // The right button sits one margin in from the right edge, at x = 375 - margin - 44, and 44
    // high from y = 20 within the 64 high bar.
    EXPECT_EQ(share->geometry(), QRect(375 - NavigationBar::margin - 44, 20, 44, 44));
    EXPECT_TRUE(bar->backButton()->isVisible());

    // A title view takes the title's place, centred, as soon as the item changes.
    auto* titleView = new QLabel("logo");
    titleView->resize(100, 30);
    pushed->navigationItem()->setTitleView(titleView);
    EXPECT_FALSE(bar->titleLabel()->isVisible());
    // The numbers are 137 = (375 - 100) / 2 rounded down, and 27 = 20 + (44 - 30) / 2, which
    // centres the view in the same 44 high band the share button uses.
    EXPECT_EQ(titleView->geometry(), QRect(137, 27, 100, 30));

    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    // The back button pops with animation, so the clock runs until the guarded share button has
    // been deleted, with 2000 as the limit.
    ASSERT_TRUE(clock.advanceUntil([&] { return guardedShare.isNull(); }, 2000)) << "the popped screen's buttons go with it";
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{ root });
}

TEST_F(NavigationControllerTest, VisibleScreenIsWhatTheTopPresents)
{
    pushAll({ "b" });
    // With nothing presented, the visible screen is the top one; once b presents the modal, the
    // modal is the visible one.
    EXPECT_EQ(navigation->visibleViewController(), named("b"));
    auto* modal = controller("modal");
    named("b")->presentViewController(modal, false);
    EXPECT_EQ(navigation->visibleViewController(), modal);
}

// A gesture row: the screens pushed above the root, whether the gesture is switched on, and
// whether it should begin.
struct GestureCase
{
    const char* name;
    QStringList pushed;
    bool enabled;
    bool begins;
};

class NavigationGestureTest : public NavigationControllerTest, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(NavigationGestureTest, InteractivePopBeginsOnlyAboveTheRootWhenEnabled)
{
    const GestureCase& gestureCase = GetParam();
    pushAll(gestureCase.pushed);
    navigation->setInteractivePopGestureEnabled(gestureCase.enabled);
    const qsizetype depth = navigation->viewControllers().size();

    // performInteractivePop must agree with gestureRecognizerShouldBegin. When it begins, the pop
    // runs to its end and the stack is one shorter; for example, TwoAboveTheRoot goes from 3
    // screens to 2.
    EXPECT_EQ(navigation->gestureRecognizerShouldBegin(), gestureCase.begins);
    EXPECT_EQ(navigation->performInteractivePop(), gestureCase.begins);
    EXPECT_TRUE(clock.advanceUntil([&] { return !navigation->isTransitioning(); }, 2000));
    EXPECT_EQ(navigation->viewControllers().size(), gestureCase.begins ? depth - 1 : depth);
}

// The row's own name becomes the test name, so these names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Stacks, NavigationGestureTest,
    ::testing::Values(GestureCase{ "RootOnly", {}, true, false }, GestureCase{ "OneAboveTheRoot", { "b" }, true, true },
        GestureCase{ "TwoAboveTheRoot", { "b", "c" }, true, true }, GestureCase{ "SwitchedOff", { "b" }, false, false }),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationControllerTest, ChangesDuringASlideFinishItFirst)
{
    auto* b = controller("b");
    auto* c = controller("c");
    // The first push is still sliding when the second comes, so only b's load and will-calls have
    // been logged so far.
    navigation->pushViewController(b, true);
    EXPECT_TRUE(navigation->isTransitioning());
    EXPECT_EQ(log, (QStringList{ "b:load", "root:willDisappear", "b:willAppear" }));
    navigation->pushViewController(c, true);
    // The stack already holds c, but c's calls are logged only after b's slide has finished, as
    // the full log below shows.
    EXPECT_EQ(objectNames(navigation->viewControllers()), (QStringList{ "root", "b", "c" }));
    ASSERT_TRUE(clock.advanceUntil([&] { return !navigation->isTransitioning(); }, 2000));

    EXPECT_EQ(log, (QStringList{ "b:load", "root:willDisappear", "b:willAppear", "root:didDisappear", "b:didAppear", "c:load", "b:willDisappear",
                       "c:willAppear", "b:didDisappear", "c:didAppear" }));
    EXPECT_EQ(c->view()->pos(), QPoint(0, 0));
    EXPECT_FALSE(b->view()->isVisible());
    EXPECT_FALSE(root->view()->isVisible());

    // c is held by a QPointer, so its release after the slide can be seen.
    QPointer<ViewController> popped = navigation->popViewControllerAnimated(true);
    EXPECT_EQ(popped.data(), c);
    EXPECT_EQ(navigation->topViewController(), b) << "the stack changes at once, the slide follows";
    EXPECT_EQ(c->navigationController(), navigation) << "still reachable while it slides away";
    ASSERT_TRUE(clock.advanceUntil([&] { return popped.isNull(); }, 2000));
    EXPECT_EQ(b->view()->pos(), QPoint(0, 0));
    EXPECT_TRUE(b->view()->isVisible());
}

TEST_F(NavigationControllerTest, ScreenDeletedOutrightLeavesTheStack)
{
    root->setTitle("首页");
    pushAll({ "b" });
    // b is deleted outright rather than popped. Root then gets only its appear calls, since no
    // disappear calls are logged for b, and the bar shows root's title again.
    delete named("b");
    QCoreApplication::processEvents();

    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{ root });
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_EQ(log, (QStringList{ "root:willAppear", "root:didAppear" }));
    EXPECT_EQ(navigation->navigationBar()->titleLabel()->text(), "首页");
}

TEST_F(NavigationControllerTest, ScreensOffTheScreenGetNoAppearanceCalls)
{
    auto* modal = controller("modal");
    // The modal covers the stack, so the push logs only b's load. b's appearance calls come when
    // the modal is dismissed, paired with the modal's disappear calls.
    root->presentViewController(modal, false);
    log.clear();

    navigation->pushViewController(controller("b"), false);
    EXPECT_EQ(log, QStringList{ "b:load" }) << "the stack is covered";

    modal->dismissViewController(false);
    EXPECT_EQ(log, (QStringList{ "b:load", "modal:willDisappear", "b:willAppear", "modal:didDisappear", "b:didAppear" }));
}

} // namespace
