#include "core/tools/MyTools.h"
#include "platform/ui/ProgressHUD.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
using State = ProgressHUD::State;

// A phone-sized screen shown offscreen; deleting it takes every panel shown in it along. Panels
// fade and toasts leave on the manual clock.
class MyToolsHudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(375, 667);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    QList<ProgressHUD*> panels(QWidget* in = nullptr) const { return (in ? in : host.get())->findChildren<ProgressHUD*>(Qt::FindDirectChildrenOnly); }

    bool waitForState(ProgressHUD* hud, State state, int limitMs = 2000)
    {
        return clock.advanceUntil([&] { return hud->state() == state; }, limitMs);
    }

    // The next screen, smaller than the host, which a spinner moves over to.
    QWidget* nextScreen()
    {
        auto* next = new QWidget(host.get());
        next->setGeometry(0, 0, 300, 400);
        next->show();
        return next;
    }

    static QRect shrunk(const QRect& rect, int by) { return rect.adjusted(by, by, -by, -by); }
    // Centres may differ by the rounding of an odd size.
    static bool centredIn(const QRect& inner, const QRect& outer) { return (inner.center() - outer.center()).manhattanLength() <= 2; }

    ManualClock clock;
    std::unique_ptr<QWidget> host;
};
} // namespace

TEST_F(MyToolsHudTest, SpinnerShownTwiceIsOnePanelAndOneDismissHidesIt)
{
    MyTools::showHUDInView(host.get());
    MyTools::showHUDInView(host.get());
    ASSERT_EQ(panels().size(), 1);
    ProgressHUD* hud = panels().first();
    EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Spinner);
    EXPECT_TRUE(hud->labelText().isEmpty());
    ASSERT_TRUE(waitForState(hud, State::Shown));
    EXPECT_TRUE(hud->isVisible());

    // The panel is centred, at least 20 points inside the screen, and the geometry is the panel.
    EXPECT_TRUE(centredIn(hud->geometry(), host->rect()));
    EXPECT_TRUE(shrunk(host->rect(), 20).contains(hud->geometry()));
    EXPECT_EQ(hud->size(), hud->panelSize().toSize());

    MyTools::dismissHUD();
    ASSERT_TRUE(waitForState(hud, State::Hidden));
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(panels().size(), 1); // the shared spinner stays for the next use
}

TEST_F(MyToolsHudTest, AScreenHidesOnlyTheSpinnerItShowedAndTakesItAlongWhenItGoes)
{
    auto stacked = std::make_unique<QObject>();
    auto pushed = std::make_unique<QObject>();
    MyTools::showHUDInView(host.get(), pushed.get());
    ASSERT_EQ(panels().size(), 1);
    ProgressHUD* hud = panels().first();
    ASSERT_TRUE(waitForState(hud, State::Shown));

    // The screen beneath, its own reply landing, leaves the pushed screen's spinner alone.
    MyTools::dismissHUDShownFor(stacked.get());
    clock.advance(1000);
    EXPECT_EQ(hud->state(), State::Shown);

    // The pushed screen goes before its reply: its spinner goes with it.
    pushed.reset();
    EXPECT_TRUE(waitForState(hud, State::Hidden));

    // A spinner shown again for the other screen is not hidden by the going of the first.
    auto again = std::make_unique<QObject>();
    MyTools::showHUDInView(host.get(), stacked.get());
    ASSERT_TRUE(waitForState(hud, State::Shown));
    again.reset();
    clock.advance(1000);
    EXPECT_EQ(hud->state(), State::Shown);
    MyTools::dismissHUDShownFor(stacked.get());
    EXPECT_TRUE(waitForState(hud, State::Hidden));
}

TEST_F(MyToolsHudTest, DismissDuringFadeInWaitsForTheFadeInToEnd)
{
    MyTools::showHUDInView(host.get());
    ProgressHUD* hud = panels().value(0);
    ASSERT_NE(hud, nullptr);
    QSignalSpy states(hud, &ProgressHUD::stateChanged);
    ASSERT_EQ(hud->state(), State::FadingIn);

    MyTools::dismissHUD();
    EXPECT_EQ(hud->state(), State::FadingIn);
    ASSERT_TRUE(waitForState(hud, State::Hidden));
    QList<State> seen;
    for (const QList<QVariant>& change : states)
        seen.append(change.at(0).value<State>());
    EXPECT_EQ(seen, (QList<State>{ State::Shown, State::FadingOut, State::Hidden }));

    MyTools::dismissHUD(); // nothing left to hide
    EXPECT_EQ(hud->state(), State::Hidden);
}

TEST_F(MyToolsHudTest, SpinnerRequestWhileFadingOutIsIgnored)
{
    MyTools::showHUDInView(host.get());
    ProgressHUD* hud = panels().value(0);
    ASSERT_TRUE(hud && waitForState(hud, State::Shown));
    MyTools::dismissHUD();
    ASSERT_EQ(hud->state(), State::FadingOut);

    QWidget other(host.get());
    other.setGeometry(0, 0, 200, 200);
    other.show();
    MyTools::showHUDInView(&other);
    EXPECT_EQ(hud->host(), host.get());
    EXPECT_TRUE(waitForState(hud, State::Hidden));
}

// The star page's follow buttons, registration: one screen's spinner is still fading out when the
// next screen starts its work.
TEST_F(MyToolsHudTest, ASpinnerFadingOutIsHandedOverToTheNextOwnerWhoseEndHidesIt)
{
    auto first = std::make_unique<QWidget>(host.get());
    first->setGeometry(host->rect());
    first->show();
    QWidget* next = nextScreen();
    QObject firstOwner;
    QObject nextOwner;

    MyTools::showHUDInView(first.get(), &firstOwner);
    QPointer<ProgressHUD> hud = panels(first.get()).value(0);
    ASSERT_TRUE(hud && waitForState(hud, State::Shown));
    MyTools::dismissHUDShownFor(&firstOwner);
    ASSERT_EQ(hud->state(), State::FadingOut);

    MyTools::showHUDInView(next, &nextOwner);
    // The first screen goes meanwhile: the spinner has moved over to the next one.
    first.reset();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->host(), next);
    ASSERT_TRUE(waitForState(hud, State::Shown));
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(centredIn(hud->geometry(), next->rect()));

    // Up until the next owner's work ends, whatever the first one does.
    MyTools::dismissHUDShownFor(&firstOwner);
    clock.advance(1000);
    EXPECT_EQ(hud->state(), State::Shown);
    MyTools::dismissHUDShownFor(&nextOwner);
    EXPECT_TRUE(waitForState(hud, State::Hidden));
}

// One screen's work ends while its spinner is still fading in, and the next screen starts its own
// before the fade-in is over: the spinner is the next owner's, not gone at the end of the fade-in.
TEST_F(MyToolsHudTest, ASpinnerFadingInWithItsHidePendingIsHandedOverToTheNextOwner)
{
    QWidget* next = nextScreen();
    QObject firstOwner;
    QObject nextOwner;

    MyTools::showHUDInView(host.get(), &firstOwner);
    QPointer<ProgressHUD> hud = panels().value(0);
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->state(), State::FadingIn);
    MyTools::dismissHUDShownFor(&firstOwner);
    ASSERT_EQ(hud->state(), State::FadingIn);

    MyTools::showHUDInView(next, &nextOwner);
    EXPECT_EQ(hud->host(), next);
    clock.advance(1000);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->state(), State::Shown);
    MyTools::dismissHUDShownFor(&firstOwner);
    EXPECT_EQ(hud->state(), State::Shown);
    MyTools::dismissHUDShownFor(&nextOwner);
    EXPECT_TRUE(waitForState(hud, State::Hidden));
}

TEST_F(MyToolsHudTest, SpinnerIsMadeAgainWhenItsScreenIsGone)
{
    {
        QWidget screen(host.get());
        screen.setGeometry(host->rect());
        screen.show();
        MyTools::showHUDInView(&screen);
        ASSERT_EQ(panels(&screen).size(), 1);
    }
    MyTools::dismissHUD(); // the spinner went with its screen: nothing to hide, no crash
    MyTools::showHUDInView(host.get());
    ASSERT_EQ(panels().size(), 1);
    EXPECT_TRUE(waitForState(panels().first(), State::Shown));
    MyTools::dismissHUD();
}

TEST_F(MyToolsHudTest, SpinnerStaysCentredWhenTheScreenResizes)
{
    MyTools::showHUDInView(host.get());
    ProgressHUD* hud = panels().value(0);
    ASSERT_TRUE(hud && waitForState(hud, State::Shown));
    host->resize(320, 480);
    EXPECT_TRUE(centredIn(hud->geometry(), host->rect()));
    MyTools::dismissHUD();
}

TEST_F(MyToolsHudTest, ToastsShowTogetherAndEachLeavesExactlyTwoSecondsAfterItsStart)
{
    const qint64 start = clock.now();
    MyTools::showTextHUDInView(host.get(), QStringLiteral("网络开小差了~~~"));
    clock.advance(500);
    MyTools::showTextHUDInView(host.get(), QStringLiteral("请重新登录"));
    ASSERT_EQ(panels().size(), 2);
    const QPointer<ProgressHUD> first = panels().at(0);
    const QPointer<ProgressHUD> second = panels().at(1);
    EXPECT_EQ(first->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(first->labelText(), QStringLiteral("网络开小差了~~~"));
    EXPECT_EQ(second->labelText(), QStringLiteral("请重新登录"));
    ASSERT_TRUE(waitForState(second, State::Shown));
    EXPECT_EQ(first->state(), State::Shown);
    EXPECT_TRUE(first->isVisible() && second->isVisible());

    // Each starts leaving 2 s after its own start, to the millisecond, and deletes itself once it
    // has faded out.
    const qint64 fadeOutMs = ProgressHUD::kFadeMs + Clock::kFrameMs;
    ASSERT_LT(clock.now() - start, 1999);
    clock.advance(start + 1999 - clock.now());
    EXPECT_EQ(first->state(), State::Shown);
    clock.advance(1);
    EXPECT_EQ(first->state(), State::FadingOut);
    EXPECT_EQ(second->state(), State::Shown);
    clock.advance(fadeOutMs);
    EXPECT_TRUE(first.isNull());

    clock.advance(start + 2499 - clock.now());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->state(), State::Shown);
    clock.advance(1);
    EXPECT_EQ(second->state(), State::FadingOut);
    clock.advance(fadeOutMs);
    EXPECT_TRUE(second.isNull());
}

TEST_F(MyToolsHudTest, ToastBlocksTouchesOnlyOnItsPanel)
{
    // A button under the whole screen: touches outside the toast must still reach it.
    QPushButton button(host.get());
    button.setGeometry(host->rect());
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);

    MyTools::showTextHUDInView(host.get(), QStringLiteral("已复制"));
    ProgressHUD* toast = panels().value(0);
    ASSERT_TRUE(toast && waitForState(toast, State::Shown));

    QWindow* window = host->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, toast->geometry().center());
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(MyToolsHudTest, BottomToastSitsInsideTheMarginAndLongTextWraps)
{
    const QString notice = QStringLiteral("获取位置信息失败，请确认已开启定位服务!").repeated(3);
    MyTools::showTextHUDInViewBottom(host.get(), notice);
    ProgressHUD* toast = panels().value(0);
    ASSERT_TRUE(toast && waitForState(toast, State::Shown));
    const QRect frame = toast->geometry();
    EXPECT_EQ(frame.bottom() + 1, host->height() - 20);
    EXPECT_LE(qAbs(frame.center().x() - host->rect().center().x()), 1);
    EXPECT_TRUE(shrunk(host->rect(), 20).contains(frame));
    EXPECT_GT(frame.height(), 2 * 20 + 2 * 15); // more than one line of text
}

TEST_F(MyToolsHudTest, ToastWithoutAScreenIsDroppedAndAnUnshownOneGoesAway)
{
    MyTools::showTextHUDInView(nullptr, QStringLiteral("x"));
    const QPointer<ProgressHUD> unshown = MyTools::textHUD();
    ASSERT_FALSE(unshown.isNull());
    EXPECT_EQ(unshown->state(), State::Hidden);
    EXPECT_TRUE(unshown->removeFromSuperViewOnHide());
    clock.advance(1999);
    EXPECT_FALSE(unshown.isNull());
    clock.advance(1);
    EXPECT_TRUE(unshown.isNull());
}

TEST(MyToolsChromeTest, TitleLabelAndBackButton)
{
    const std::unique_ptr<QLabel> title(MyTools::customNavigationBarTitle(QStringLiteral("<b>行程</b>")));
    EXPECT_EQ(title->size(), QSize(120, 44));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>行程</b>"));
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(20, 20, 20));

    const std::unique_ptr<QPushButton> back(MyTools::getBackBtn());
    EXPECT_EQ(back->size(), QSize(80, 44));
    EXPECT_EQ(back->palette().color(QPalette::ButtonText), QColor(20, 20, 20));
}
