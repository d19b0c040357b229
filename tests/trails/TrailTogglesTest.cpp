// The trails area's switches under quick and answered double taps, checked against the server's
// state (its count of requests taken): the itinerary's follow and the trail detail's collect.
#include "TraceDetailScreen.h"
#include "itinerary/ItineraryScreen.h"

#include "core/comments/EditToolbar.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/DoubleTap.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/TravelView.h"
#include "trails/itinerary/TravelViewController.h"

#include <functional>

namespace {

// These request names are what the scripted server counts for the follow and collect switches.
const QString kFollow = QStringLiteral("PayOrCancelAttentionStar");
const QString kCollect = QStringLiteral("AddOrCancelCollect");

class ItineraryDoubleTapTest : public ItineraryScreen, public testing::WithParamInterface<DoubleTapRow>
{
};

TEST_P(ItineraryDoubleTapTest, TheFollowBarEndsAsTheServerHoldsIt)
{
    open({ "2016-05" }, QStringLiteral("2016-05"));
    TravelView* content = screen->travelView();
    // Waits until the follow bar has slid into view before its title is read.
    ASSERT_TRUE(waitUntil([content] { return content->bottomView()->top() < content->frameHeight(); }));
    const auto followed = [content] { return content->attentionBtn()->attributedTitle()->text() == QStringLiteral("取消关注  林一"); };
    ASSERT_FALSE(followed());
    ScriptedReply slow = envelope(QJsonValue());
    // Holding the reply for 300 ms leaves time for a quick second tap while the first is still in
    // flight.
    slow.delayMs = 300;
    server.setReply(kFollow, slow);
    // Gets the number of requests the server took. Quick taps may be taken as one, but answered
    // taps must both go through.
    const int taken = doubleTap(server, [] { return waitForIdleNetwork(); }, content->attentionBtn(), kFollow, GetParam().quick);
    ASSERT_GE(taken, 1);
    if (!GetParam().quick) {
        EXPECT_EQ(taken, 2);
    }
    // The switch flips once for each request taken, so one request leaves the star followed and
    // two leave it unfollowed.
    EXPECT_EQ(followed(), taken % 2 == 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, ItineraryDoubleTapTest, testing::ValuesIn(kDoubleTaps), RowNamed());

class TraceCollectDoubleTapTest : public TraceDetailScreen, public testing::WithParamInterface<DoubleTapRow>
{
};

TEST_P(TraceCollectDoubleTapTest, TheCollectEndsAsTheServerHoldsIt)
{
    openWithEverySection();
    Button* collect = view()->editToolbar()->attentionBtn();
    // The trail starts out not collected.
    ASSERT_FALSE(collect->isSelected());
    server.setReply(kCollect, envelope(QJsonValue(), 0, 300));
    const int taken = doubleTap(server, [] { return waitForIdleNetwork(); }, collect, kCollect, GetParam().quick);
    ASSERT_GE(taken, 1);
    if (!GetParam().quick) {
        EXPECT_EQ(taken, 2);
    }
    const bool collected = taken % 2 == 1;
    EXPECT_EQ(collect->isSelected(), collected);
    // The count starts at "5" and shows "6" only while the trail is collected.
    EXPECT_EQ(view()->editToolbar()->attentionCountLab()->text(), collected ? "6" : "5");
    // The progress HUD must also be gone at the end.
    EXPECT_TRUE(waitForHudGone());
}

INSTANTIATE_TEST_SUITE_P(Taps, TraceCollectDoubleTapTest, testing::ValuesIn(kDoubleTaps), RowNamed());

} // namespace
