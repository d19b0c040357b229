// The activity detail's collect under quick and answered double taps, checked against the
// server's state (its count of collect requests taken).
#include "ActivityDetailScreen.h"

#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "core/comments/EditToolbar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/widgets/Button.h"
#include "support/DoubleTap.h"
#include "support/RowName.h"
#include "support/Taps.h"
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
    const int taken = doubleTap(
        server, [] { return waitForIdleNetwork(); }, collect, kCollect, GetParam().quick);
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

using ActivityCollectReloadTest = ActivityDetailScreen;

// The payment's reload is asked for while a collect is on its way; the server takes the collect
// first, so the reloaded activity shows it already, and the collect's late reply must not turn
// it back.
TEST_F(ActivityCollectReloadTest, ACollectAnsweredAfterThePaymentsReloadTurnsNothingMore)
{
    openWithEverySection();
    Button* collect = view()->editToolbar()->attentionBtn();
    ASSERT_FALSE(collect->isSelected());

    server.setReply(kCollect, envelope(QJsonObject(), 0, 1500));
    tapThroughWindow(collect);
    ASSERT_TRUE(server.waitForRequests(kCollect, 1));
    server.setReply(QStringLiteral("QueryActDetail"), envelope(detail({ { "isCollect", 1 } })));
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("PAY_FINISH"), nullptr, { { "responseCode", "9000" } });
    ASSERT_TRUE(waitUntil([this] { return screen->actDetailModel()->isCollect == "1"; }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kCollect), 1);
    EXPECT_EQ(screen->actDetailModel()->isCollect, "1");
    EXPECT_TRUE(collect->isSelected());
}

} // namespace
