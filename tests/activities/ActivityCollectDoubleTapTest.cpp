// The activity detail's collect under quick and answered double taps, checked against the
// server's state (its count of collect requests taken).
#include "ActivityDetailScreen.h"

#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "core/comments/EditToolbar.h"
#include "platform/ui/widgets/Button.h"
#include "support/DoubleTap.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

const QString kCollect = QStringLiteral("AddOrCancelCollect");

class ActivityCollectDoubleTapTest : public ActivityDetailScreen, public testing::WithParamInterface<DoubleTapRow>
{
};

TEST_P(ActivityCollectDoubleTapTest, TheCollectEndsAsTheServerHoldsIt)
{
    openWithEverySection();
    Button* collect = view()->editToolbar()->attentionBtn();
    ASSERT_FALSE(collect->isSelected());

    server.setReply(kCollect, envelope(QJsonObject(), 0, 300));
    const int taken = doubleTap(server, [] { return waitForIdleNetwork(); }, collect, kCollect, GetParam().quick);
    ASSERT_GE(taken, 1);
    if (!GetParam().quick) {
        EXPECT_EQ(taken, 2);
    }
    const bool collected = taken % 2 == 1;
    EXPECT_EQ(screen->actDetailModel()->isCollect, collected ? "1" : "0");
    EXPECT_EQ(collect->isSelected(), collected);
    EXPECT_TRUE(waitForHudGone());
}

INSTANTIATE_TEST_SUITE_P(Taps, ActivityCollectDoubleTapTest, testing::ValuesIn(kDoubleTaps), RowNamed());

} // namespace
