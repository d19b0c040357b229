/*
 * Checks the empty-data screen in two ways. On two screen sizes it must fill the screen whatever
 * frame it is built with, centre its picture and reload button, and show its prompt. The view is
 * built both through noNetwork() and through an explicit frame, and both must give identical
 * results. Its reload button must call the delegate's reload once per tap, and only while a
 * delegate that answers it is set and still alive.
 */
#include "core/chrome/NoNetworkView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScreenSize.h"

#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Also a QObject: the destroyed-delegate test expects the view to forget it once it is deleted.
class CountingScreen : public QObject, public NoNetworkViewDelegate
{
public:
    int reloads = 0;
    void reloadNetworkBtnClick() override { ++reloads; }
};

// A delegate that keeps the default, i.e. does not answer the button.
class SilentScreen : public NoNetworkViewDelegate
{
};

// Clicks with the left button at the centre of the widget's own rectangle.
void tapCentre(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }

} // namespace

// The expected left edges follow from centring: (320 - 120) / 2 = 100 for the 120-wide picture and
// (320 - 116) / 2 = 102 for the 116-wide button.
struct ScreenCase
{
    double width, height;
    double imageX, buttonX;
};

class NoNetworkViewScreenTest : public ::testing::TestWithParam<ScreenCase>
{
protected:
    ScreenSize screen{ GetParam().width, GetParam().height };
};

TEST_P(NoNetworkViewScreenTest, LaysItselfOutForTheScreenWhateverFrameItGets)
{
    const ScreenCase& c = GetParam();
    const std::unique_ptr<NoNetworkView> fromNothing(NoNetworkView::noNetwork());
    // A small, offset frame, which the view must replace with the full screen.
    const NoNetworkView framed(QRectF(5, 5, 10, 10));
    for (const NoNetworkView* view : std::initializer_list<const NoNetworkView*>{ fromNothing.get(), &framed }) {
        EXPECT_EQ(view->frame(), QRectF(0, 0, c.width, c.height));
        EXPECT_EQ(view->backgroundColor(), QColor(243, 243, 243));
        EXPECT_EQ(view->noNetworkImg()->frame(), QRectF(c.imageX, 55, 120, 120));
        EXPECT_FALSE(view->noNetworkImg()->image().isNull());
        EXPECT_EQ(view->remindLab()->frame(), QRectF(0, 185, c.width, 17));
        EXPECT_EQ(view->remindLab()->text(), QStringLiteral("未获取到相关数据~"));
        EXPECT_EQ(view->remindLab()->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(view->reloadBtn()->frame(), QRectF(c.buttonX, 260, 116, 46));
        EXPECT_FALSE(view->reloadBtn()->backgroundImage().isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NoNetworkViewScreenTest, ::testing::Values(ScreenCase{ 320, 568, 100, 102 }, ScreenCase{ 375, 667, 127.5, 129.5 }),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return "Width" + std::to_string(int(info.param.width)); });

TEST(NoNetworkViewTest, TheButtonAsksTheDelegateToReload)
{
    NoNetworkView view;
    view.show();
    tapCentre(view.reloadBtn()); // no delegate: nothing happens

    CountingScreen screen;
    view.setDelegate(&screen);
    tapCentre(view.reloadBtn());
    tapCentre(view.reloadBtn());
    EXPECT_EQ(screen.reloads, 2);

    SilentScreen silent;
    view.setDelegate(&silent);
    tapCentre(view.reloadBtn());
    // Still 2: the tap went to the silent delegate, which does not answer the button.
    EXPECT_EQ(screen.reloads, 2);
}

TEST(NoNetworkViewTest, ADestroyedDelegateIsNeverCalled)
{
    NoNetworkView view;
    view.show();
    auto screen = std::make_unique<CountingScreen>();
    view.setDelegate(screen.get());
    screen.reset();
    EXPECT_EQ(view.delegate(), nullptr);
    tapCentre(view.reloadBtn()); // ASan reports a call into the freed screen
}
