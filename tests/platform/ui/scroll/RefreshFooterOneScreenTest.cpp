// A list whose content is exactly one screen high counts as short: its footer loads when the
// list is pulled up and let go, not while it is being scrolled.
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/RefreshFooter.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace ScrollTestSupport;
using State = RefreshComponent::State;

TEST(RefreshFooterOneScreenTest, AListExactlyOneScreenHighLoadsOnReleaseNotOnScroll)
{
    ManualClock clock;
    const std::unique_ptr<QWidget> screen = makeScreen();
    auto* list = new ScrollView(QRectF(0, 0, kScreenWidth, kScreenHeight), screen.get());
    list->setAnimationTimeScale(kFastTime);
    list->show();
    list->setContentSize(QSizeF(kScreenWidth, kScreenHeight));
    int calls = 0;
    auto* footer = new RefreshFooter([&calls] { ++calls; });
    list->setRefreshFooter(footer);
    ASSERT_FALSE(footer->isHidden());

    // Pulled well past the footer and still held.
    dragAndHold(list, QPoint(187, 500), QPoint(187, 250), 10, 16);
    EXPECT_GT(list->contentOffset().y(), RefreshFooter::kDefaultHeight);
    EXPECT_EQ(footer->state(), State::Idle);
    clock.advance(100);
    EXPECT_EQ(calls, 0);

    release(list, QPoint(187, 250), 300);
    EXPECT_EQ(footer->state(), State::Refreshing);
    EXPECT_TRUE(clock.advanceUntil([&] { return calls == 1; }, 2000));
}
