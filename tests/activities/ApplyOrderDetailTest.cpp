// The order detail against the scripted server: the total of each kind of order, the applicant's
// rows stacked under the address (the optional ones only when given), failures showing the
// placeholder with its retry, and the goods block opening the activity.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "activities/order/ActOrderDetailModel.h"
#include "activities/order/ApplyViewController.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

namespace {

// A paid order for two tickets with an empty card id and memo; each key of `changes` replaces or
// adds one.
QJsonObject order(const QJsonObject& changes = {})
{
    QJsonObject object{ { "actInfoId", "A1" }, { "title", "见面会" }, { "imgCover", "" }, { "address", "南京西路1号" }, { "ticketCount", 2 },
        { "price", "12.5" }, { "realName", "张小星" }, { "phone", "13900000000" }, { "cardId", "" }, { "memo", "" }, { "flag", 1 },
        { "deleteFlag", 0 }, { "orderNo", "O-1" }, { "isFee", 1 }, { "allPoint", 0 } };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

struct TotalRow
{
    const char* name;
    QJsonObject changes;
    const char* total;
};

class OrderTotal : public testing::TestWithParam<TotalRow>
{
};

// Traced from the rows: fee code "0" shows 免费 whatever the amounts; "2" with 300 points shows
// "300积分". Money shows two decimals (12.5 becomes "￥12.50", "59.97" stays exact), and money with
// points joins both with " + ". Zero or negative points drop out, and zero money still shows
// "￥0.00".
const TotalRow kTotalRows[] = {
    { "free whatever the amounts", { { "isFee", "0" }, { "price", "12.5" }, { "allPoint", 300 } }, "免费" },
    { "money only", { { "isFee", "1" }, { "price", 12.5 }, { "allPoint", 0 } }, "￥12.50" },
    { "points only", { { "isFee", "2" }, { "price", "0" }, { "allPoint", 300 } }, "300积分" },
    { "money and points", { { "isFee", "1" }, { "price", "12.5" }, { "allPoint", "300" } }, "￥12.50 + 300积分" },
    { "neither", { { "isFee", "1" }, { "price", "0" }, { "allPoint", "0" } }, "￥0.00" },
    { "negative points show as none", { { "isFee", "1" }, { "price", "12" }, { "allPoint", -300 } }, "￥12.00" },
    { "cents stay exact", { { "isFee", "1" }, { "price", "59.97" } }, "￥59.97" },
    { "missing amounts", { { "isFee", "1" }, { "price", QJsonValue() }, { "allPoint", QJsonValue() } }, "￥0.00" },
};

} // namespace

TEST_P(OrderTotal, TheTotalText)
{
    QJsonObject object = order(GetParam().changes);
    // Rows use a null QJsonValue to mean "key absent"; the loop removes such keys so the record
    // never sees them.
    for (const char* key : { "price", "allPoint" }) {
        if (object.value(key).isNull())
            object.remove(key);
    }
    EXPECT_EQ(ActOrderDetailModel::instanceFromDict(object).totalText(), QString::fromUtf8(GetParam().total));
}

INSTANTIATE_TEST_SUITE_P(Orders, OrderTotal, testing::ValuesIn(kTotalRows), RowNamed());

// A JSON null memo reads "<null>", and the fee code surfaces as `isFree`. An empty object gives
// "(null)" texts, while a non-object leaves the fields null.
TEST(ActOrderDetailModelTest, EveryFieldInItsTextForm)
{
    const ActOrderDetailModel o = ActOrderDetailModel::instanceFromDict(order({ { "cardId", "11010519491231002X" }, { "memo", QJsonValue() } }));
    EXPECT_EQ(o.actInfoId, "A1");
    EXPECT_EQ(o.ticketCount, "2");
    EXPECT_EQ(o.cardID, "11010519491231002X");
    EXPECT_EQ(o.memo, "<null>");
    EXPECT_EQ(o.isFree, "1");
    EXPECT_EQ(o.flag, "1");
    EXPECT_EQ(o.deleteFlag, "0");
    EXPECT_EQ(o.orderNo, "O-1");
    const ActOrderDetailModel empty = ActOrderDetailModel::instanceFromDict(QJsonObject{});
    EXPECT_EQ(empty.title, "(null)");
    EXPECT_EQ(empty.allPoint, "(null)");
    EXPECT_TRUE(ActOrderDetailModel::instanceFromDict(QJsonValue(QJsonArray{ 1 })).title.isNull());
}

namespace {

class ApplyOrderDetail : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn();
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // The controller is deleted when it leaves the stack, which nulls `screen`.
    void push(const QString& actID = QStringLiteral("A1"))
    {
        auto* controller = new ApplyViewController;
        controller->setActID(actID);
        screen = controller;
        frame->stack(0)->pushViewController(controller, false);
    }
    // The goods block appears only once the order has been laid out, so its existence marks a
    // finished layout.
    bool waitForLayout()
    {
        return waitUntil([this] { return screen && screen->goodsBlock(); });
    }
    // The placeholder counts as shown only if it exists and is not hidden.
    bool placeholderShown() const { return screen->noNetView() && !screen->noNetView()->isHidden(); }

    std::unique_ptr<AppFrame> frame;
    QPointer<ApplyViewController> screen;
};

struct StackRow
{
    const char* name;
    QJsonObject changes;
    bool card;
    bool memo;
};

class ApplyOrderStacking : public ApplyOrderDetail, public testing::WithParamInterface<StackRow>
{
};

// In these rows a card id or memo counts as given only when it is non-empty and not the text
// "(null)": empty, missing, null and "(null)" all leave the row out.
const StackRow kStackRows[] = {
    { "neither given", { { "cardId", "" }, { "memo", "" } }, false, false },
    { "both given", { { "cardId", "11010519491231002X" }, { "memo", "靠走道" } }, true, true },
    { "missing values", {}, false, false },
    { "null values", { { "cardId", QJsonValue() }, { "memo", QJsonValue() } }, false, false },
    { "the null text", { { "cardId", "(null)" }, { "memo", "(null)" } }, false, false },
    { "remark only", { { "cardId", "" }, { "memo", "靠走道" } }, false, true },
};

} // namespace

TEST_P(ApplyOrderStacking, TheOptionalRowsStackUnderTheAddress)
{
    QJsonObject object = order(GetParam().changes);
    // `order()` fills cardId and memo with "" by default, so the "missing values" row has to
    // remove them explicitly.
    if (GetParam().changes.isEmpty()) {
        object.remove("cardId");
        object.remove("memo");
    }
    server.setEnvelope("QueryUserJoinActDetail", 0, object);
    push();
    ASSERT_TRUE(waitForLayout());

    EXPECT_EQ(server.lastRequest("QueryUserJoinActDetail").params.value("actId"), "A1");
    // Expected layout: goods block 0–100 across 375, heading at 100, applicant panel at 140 with
    // the address at 35 inside it. Each optional row starts at the bottom of the one above, and
    // the panel's height ends at the last row's bottom; for "remark only" the memo sits directly
    // under the address.
    EXPECT_EQ(screen->goodsBlock()->frame(), QRectF(0, 0, 375, 100));
    EXPECT_EQ(screen->headingLab()->top(), 100);
    EXPECT_EQ(screen->applicantPanel()->top(), 140);
    EXPECT_EQ(screen->nameLab()->text(), "张小星  13900000000");
    EXPECT_EQ(screen->addressLab()->text(), "地址：        南京西路1号");
    EXPECT_EQ(screen->addressLab()->top(), 35);
    EXPECT_EQ(screen->cardLab() != nullptr, GetParam().card);
    EXPECT_EQ(screen->memoLab() != nullptr, GetParam().memo);
    double bottom = screen->addressLab()->bottom();
    if (screen->cardLab()) {
        EXPECT_EQ(screen->cardLab()->top(), bottom);
        EXPECT_EQ(screen->cardLab()->text(), "身份证号：11010519491231002X");
        bottom = screen->cardLab()->bottom();
    }
    if (screen->memoLab()) {
        EXPECT_EQ(screen->memoLab()->top(), bottom);
        EXPECT_EQ(screen->memoLab()->text(), "备注：        靠走道");
        bottom = screen->memoLab()->bottom();
    }
    EXPECT_EQ(screen->applicantPanel()->frameHeight(), bottom);
    EXPECT_FALSE(placeholderShown());
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyOrderStacking, testing::ValuesIn(kStackRows), RowNamed());

TEST_F(ApplyOrderDetail, ALongAddressWrapsAndPushesTheRowsBelowDown)
{
    // Sixty copies of one character force wrapping. The label must grow past two lines of 20
    // without truncating, and the memo must follow its new bottom.
    const QString longAddress = QString(60, QChar(0x8def));
    server.setEnvelope("QueryUserJoinActDetail", 0, order({ { "address", longAddress }, { "memo", "靠走道" } }));
    push();
    ASSERT_TRUE(waitForLayout());
    EXPECT_GT(screen->addressLab()->frameHeight(), 2 * 20);
    EXPECT_FALSE(screen->addressLab()->isTruncatingText());
    EXPECT_EQ(screen->memoLab()->top(), screen->addressLab()->bottom());
    EXPECT_EQ(screen->addressLab()->frameWidth(), 355);
    // The default order's price "12.5" shows as "￥12.50", and its ticket count 2 as the quantity.
    EXPECT_EQ(screen->totalLab()->text(), "￥12.50");
    EXPECT_EQ(screen->quantityLab()->text(), "2");
}

namespace {

struct FailureRow
{
    const char* name;
    // true: the connection closes before any reply; false: the server answers with an error code.
    bool drop;
};

class ApplyOrderFailure : public ApplyOrderDetail, public testing::WithParamInterface<FailureRow>
{
};

const FailureRow kFailureRows[] = { { "an error reply", false }, { "a transport failure", true } };

} // namespace

TEST_P(ApplyOrderFailure, ThePlaceholderShowsAndItsButtonAsksAgain)
{
    if (GetParam().drop) {
        ScriptedReply dropped;
        dropped.drop = ScriptedReply::Drop::BeforeReply;
        // Twice: the HTTP client sends a GET again once when its connection closes unanswered.
        server.enqueueReply("QueryUserJoinActDetail", dropped);
        server.enqueueReply("QueryUserJoinActDetail", dropped);
    } else {
        ScriptedReply refused;
        // Carries an error code, a message and even data; the test expects no layout from it and
        // no toast of the message.
        refused.body = R"({"errorcode":2,"message":"订单不存在","datastr":{"title":"x"}})";
        server.enqueueReply("QueryUserJoinActDetail", refused);
    }
    // Once the queued replies are used up, this envelope answers the retry.
    server.setEnvelope("QueryUserJoinActDetail", 0, order());
    push();
    ASSERT_TRUE(waitUntil([this] { return screen->noNetView() != nullptr; }));
    EXPECT_TRUE(placeholderShown());
    EXPECT_EQ(screen->goodsBlock(), nullptr) << "a refused reply lays nothing out";
    EXPECT_FALSE(frame->toastTexts().contains("订单不存在"));

    tapThroughWindow(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(waitForLayout());
    EXPECT_FALSE(placeholderShown());
    // Dropped: the first request, its automatic resend and the retry make 3. Refused: the first
    // request and the retry make 2.
    EXPECT_EQ(server.requestCount("QueryUserJoinActDetail"), GetParam().drop ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Failures, ApplyOrderFailure, testing::ValuesIn(kFailureRows), RowNamed());

TEST_F(ApplyOrderDetail, AnExpiredSessionLaysOutNothingAndShowsNoPlaceholder)
{
    // Error code 1 marks an expired session; the screen may close because of it, so its views are
    // checked only while it still exists.
    server.setEnvelope("QueryUserJoinActDetail", 1, order());
    push();
    ASSERT_TRUE(server.waitForRequests("QueryUserJoinActDetail", 1));
    ASSERT_TRUE(waitForIdleNetwork());
    if (screen) {
        EXPECT_EQ(screen->goodsBlock(), nullptr);
        EXPECT_EQ(screen->noNetView(), nullptr);
    }
}

TEST_F(ApplyOrderDetail, AnExpiredReplyOfAnEndedSessionEndsTheSpinnerAndShowsNoPlaceholder)
{
    // A 500 ms expired-session reply lets a second user log in before it lands. The stale reply
    // must end the spinner but trigger no placeholder, toast or login screen, and the screen must
    // stay on top.
    ScriptedReply late;
    late.body = QJsonDocument(QJsonObject{ { "errorcode", 1 }, { "datastr", order() } }).toJson();
    late.delayMs = 500;
    server.setReply("QueryUserJoinActDetail", late);
    push();
    ASSERT_TRUE(server.waitForRequests("QueryUserJoinActDetail", 1));
    ASSERT_TRUE(spinnerPresent(frame->window()));
    // The order was asked for under the first session; the next user logs in before it lands.
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitUntil([&] { return !spinnerPresent(frame->window()); }));
    EXPECT_FALSE(placeholderShown());
    EXPECT_EQ(screen->goodsBlock(), nullptr);
    EXPECT_FALSE(frame->toastTexts().contains("请重新登录"));
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    EXPECT_EQ(frame->stack(0)->topViewController(), screen.data());
}

TEST_F(ApplyOrderDetail, TheGoodsBlockOpensTheActivityOfTheScreensId)
{
    QString opened;
    // Replaces how the activity-detail destination is built for this test's scope: it records the
    // route's id and returns a bare controller named so the wait below can find it.
    ScopedScreenFactory detail(Destination::ActivityDetail, [&opened](const Route& route) {
        opened = route.id;
        auto* screen = new ViewController;
        screen->setObjectName(QStringLiteral("ActivityDetailViewController"));
        return screen;
    });
    // The record's id "OTHER" differs from the pushed "A1", which shows which id the tap uses.
    server.setEnvelope("QueryUserJoinActDetail", 0, order({ { "actInfoId", "OTHER" } }));
    push(QStringLiteral("A1"));
    ASSERT_TRUE(waitForLayout());
    tapThroughWindow(screen->goodsBlock());
    EXPECT_EQ(opened, "A1") << "the screen's own id, not the record's";
    EXPECT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController()->objectName() == "ActivityDetailViewController"; }));
}

TEST_F(ApplyOrderDetail, LeavingBeforeTheOrderArrivesTakesTheSpinnerAlong)
{
    // The reply lands 300 ms after the request, so the screen can be popped first. The spinner
    // must go and must not come back once the late reply is handled.
    ScriptedReply slow;
    slow.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", order() } }).toJson();
    slow.delayMs = 300;
    server.setReply("QueryUserJoinActDetail", slow);
    push();
    ASSERT_TRUE(server.waitForRequests("QueryUserJoinActDetail", 1));
    ASSERT_TRUE(spinnerPresent(frame->window()));
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return screen.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return !spinnerPresent(frame->window()); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(spinnerPresent(frame->window()));
}
