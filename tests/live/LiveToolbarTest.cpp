// The room's toolbar: its titles and counts, and flowers, which every tap sends and every
// confirmed answer counts.
#include "LiveRoomScreen.h"

#include "live/UserLiveDetailViewController.h"
#include "live/room/LiveToolbar.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ReplyGate.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

namespace {

const QString kFlower = QStringLiteral("AddLiveFlower");

// Status 500 with nothing else set; the room shows a toast for it, unlike a refusal carried in
// errorcode.
ScriptedReply serverError()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

class LiveToolbarTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        // The room's chat list is answered empty so opening the room needs no other script.
        server.setReply(QStringLiteral("QueryLiveCommentList"), envelope(QJsonArray()));
    }
    LiveToolbar* toolbar() const { return screen->liveToolbar(); }
    // count is the total of flower requests so far, not how many to send: each call taps once, so
    // sendFlower(2) follows sendFlower(1).
    void sendFlower(int count)
    {
        tapThroughWindow(toolbar()->attentionBtn());
        ASSERT_TRUE(waitForAnswered(kFlower, count));
    }
};

TEST_F(LiveToolbarTest, ShowsTheRoomsTitlesAndCounts)
{
    open(room(1, { { "countComment", 12 }, { "countFlower", 0 } }));
    ASSERT_NE(toolbar(), nullptr);
    EXPECT_EQ(toolbar()->editBtn()->title(), QStringLiteral("发弹幕"));
    EXPECT_EQ(toolbar()->attentionBtn()->title(), QStringLiteral("鸡腿"));
    EXPECT_EQ(toolbar()->commentBtn()->title(), QStringLiteral("看评论"));
    EXPECT_EQ(toolbar()->shareBtn()->title(), QStringLiteral("弹幕"));
    // The toolbar sits directly under the tab view, as wide as the live view and 49 high.
    EXPECT_EQ(toolbar()->frame(), QRectF(0, screen->liveTabView()->bottom(), screen->liveView()->frameWidth(), 49));
    EXPECT_EQ(toolbar()->commentCountLab()->text(), QStringLiteral("12"));
    EXPECT_FALSE(toolbar()->commentCountLab()->isHidden());
    // With countFlower 0 the flower count is hidden until a flower is confirmed.
    EXPECT_TRUE(toolbar()->attentionCountLab()->isHidden());
    EXPECT_FALSE(toolbar()->attentionBtn()->isSelected());
}

struct FlowerCase
{
    const char* name;
    QJsonValue countFlower; // undefined: no key
    bool flowered;
    const char* afterOne;
    const char* afterTwo;
};

class FlowerTest : public LiveToolbarTest, public ::testing::WithParamInterface<FlowerCase>
{
};

TEST_P(FlowerTest, EveryConfirmedFlowerCountsOne)
{
    const FlowerCase& c = GetParam();
    server.setReply(kFlower, envelope(QJsonValue()));
    // An undefined count becomes a null value, which room() turns into a missing key.
    open(room(1, { { "countFlower", c.countFlower.isUndefined() ? QJsonValue() : c.countFlower }, { "isFlowered", c.flowered ? 1 : 0 } }));
    EXPECT_EQ(toolbar()->attentionBtn()->isSelected(), c.flowered);
    sendFlower(1);
    EXPECT_EQ(server.lastRequest(kFlower).params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(server.lastRequest(kFlower).params.value("se"), QStringLiteral("SESSION-TOKEN"));
    // FromText shows that a count sent as the text "41" is added to, giving "42" and then "43".
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QString::fromUtf8(c.afterOne));
    EXPECT_FALSE(toolbar()->attentionCountLab()->isHidden());
    EXPECT_TRUE(toolbar()->attentionBtn()->isSelected());
    sendFlower(2);
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QString::fromUtf8(c.afterTwo));
    // The detail model keeps the flower count as text, matching the label.
    EXPECT_EQ(screen->detailModel()->countFlower, QString::fromUtf8(c.afterTwo));
}

INSTANTIATE_TEST_SUITE_P(Counts, FlowerTest,
    ::testing::Values(FlowerCase{ "FromZero", QJsonValue(0), false, "1", "2" }, FlowerCase{ "FromText", QJsonValue("41"), false, "42", "43" },
        FlowerCase{ "Missing", QJsonValue(QJsonValue::Undefined), false, "1", "2" }, FlowerCase{ "AlreadyFlowered", QJsonValue(5), true, "6", "7" }),
    [](const ::testing::TestParamInfo<FlowerCase>& info) { return std::string(info.param.name); });

// Each tap is a flower of its own: a second tap while the server holds the first request sends
// a second request, and each confirmed answer counts one, the later one counting on the earlier.
TEST_F(LiveToolbarTest, ATapWhileTheFirstFlowerIsHeldSendsAnotherAndBothCount)
{
    ReplyGate gate;
    ScriptedReply held = envelope(QJsonValue());
    held.gate = &gate;
    server.setReply(kFlower, held);
    // Both replies wait on the gate, so the two requests are open at the same time.
    open(room(1, { { "countFlower", 7 } }));
    tapThroughWindow(toolbar()->attentionBtn());
    ASSERT_TRUE(server.waitForRequests(kFlower, 1));
    tapThroughWindow(toolbar()->attentionBtn());
    ASSERT_TRUE(server.waitForRequests(kFlower, 2));
    // No reply has arrived yet, so the count still shows the room's 7.
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QStringLiteral("7"));

    gate.open();
    ASSERT_TRUE(waitForAnswered(kFlower, 2));
    EXPECT_EQ(server.requestCount(kFlower), 2);
    // 7 plus one for each of the two confirmed replies gives 9.
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QStringLiteral("9"));
    EXPECT_EQ(screen->detailModel()->countFlower, QStringLiteral("9"));
    EXPECT_TRUE(toolbar()->attentionBtn()->isSelected());
}

TEST_F(LiveToolbarTest, ARefusedFlowerChangesNothingAndAFailureToasts)
{
    // errorcode 2 is a refusal: the count stays 3, the button stays unselected, and no toast
    // shows.
    server.setReply(kFlower, envelope(QJsonValue(), 2, QStringLiteral("不行")));
    open(room(1, { { "countFlower", 3 } }));
    sendFlower(1);
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QStringLiteral("3"));
    EXPECT_FALSE(toolbar()->attentionBtn()->isSelected());
    EXPECT_TRUE(toasts().isEmpty());

    server.setReply(kFlower, serverError());
    // The second flower request gets the 500 reply: the count still stays 3, but a toast now
    // shows.
    sendFlower(2);
    EXPECT_EQ(toolbar()->attentionCountLab()->text(), QStringLiteral("3"));
    EXPECT_TRUE(toasts().contains(QStringLiteral("网络不太稳定哟~")));
}

} // namespace
