// Joining and paying on the demo server: the contact keys of an activity, the join's checks of
// stock, limit and points, the order priced by the server, its report and the user's order.
#include "DemoServerTest.h"

#include "platform/services/LocalPaymentClient.h"
#include "support/RowName.h"

namespace {

// Builds a join's full parameter set with fixed contact details. For a first join, actJoinId
// defaults to the literal text "(null)", not an empty string.
DemoServerTest::Params joinParams(const QString& se, const QString& actId, const QString& count, const QString& actJoinId = QStringLiteral("(null)"))
{
    return { { "se", se }, { "actId", actId }, { "ticketCount", count }, { "realName", "张小星" }, { "phone", "13900000000" }, { "cardId", "" },
        { "address", "南京西路1号" }, { "memo", "" }, { "actJoinId", actJoinId } };
}

// One row of the join table. name labels the test through RowNamed, action picks a money or points
// join, and errorcode with message is the expected answer. message is compared only when errorcode
// is nonzero.
struct JoinCase
{
    const char* name;
    const char* action;
    const char* actId;
    const char* count;
    int errorcode;
    const char* message;
};

class DemoJoinChecks : public DemoServerTest, public ::testing::WithParamInterface<JoinCase>
{
};

} // namespace

TEST_P(DemoJoinChecks, TheJoinKeepsToTheActivitysTerms)
{
    const JoinCase& c = GetParam();
    const Reply reply = get(QString::fromUtf8(c.action), joinParams(logInDemoAccount(), c.actId, c.count));
    EXPECT_EQ(reply.errorcode(), c.errorcode) << reply.message().toStdString();
    if (c.errorcode != 0) {
        EXPECT_EQ(reply.message(), QString::fromUtf8(c.message));
    }
    // A reply carries actJoinId exactly when the join succeeded, so a refused join must not hand
    // one out.
    EXPECT_EQ(reply.datastr().toObject().contains("actJoinId"), c.errorcode == 0);
}

// The two points rows on 3003 differ only in count. At 200 points a ticket against the sample
// account's 320, 2 tickets ask 400 and are refused, while 1 ticket asks 200 and passes.
INSTANTIATE_TEST_SUITE_P(Joins, DemoJoinChecks,
    ::testing::Values(JoinCase{ "free", "JoinAct", "3001", "1", 0, "" }, JoinCase{ "no places", "JoinAct", "3001", "0", 2, "购买数量不能少于1!" },
        JoinCase{ "over the limit", "JoinAct", "3005", "3", 2, "超过限购数~" }, JoinCase{ "sold out", "JoinAct", "3008", "1", 2, "余票不足~" },
        JoinCase{ "points for a money activity", "JoinActByPoint", "3002", "1", 2, "该活动不能用积分报名" },
        JoinCase{ "money for a points activity", "JoinAct", "3003", "1", 2, "该活动需用积分报名" },
        JoinCase{ "more points than the balance", "JoinActByPoint", "3003", "2", 2, "积分余额不足!" },
        JoinCase{ "points within the balance", "JoinActByPoint", "3003", "1", 0, "" },
        JoinCase{ "unknown activity", "JoinAct", "9999", "1", 2, "活动不存在" }),
    RowNamed());

TEST_F(DemoServerTest, EachActivityNamesTheContactDetailsItsJoinNeeds)
{
    const QString se = logInDemoAccount();
    // optionMap comes in two shapes: bare field names for 3001, and field-label pairs joined by
    // "-" for 3002. The comparison is on the exact string, so order and separators matter.
    EXPECT_EQ(get("JoinWriteInfo", { { "se", se }, { "actInfoId", "3001" } }).datastr().toObject().value("optionMap").toString(), "real_name,phone");
    EXPECT_EQ(get("JoinWriteInfo", { { "se", se }, { "actInfoId", "3002" } }).datastr().toObject().value("optionMap").toString(),
        "real_name-姓名,phone-手机,address-收货地址");
    EXPECT_EQ(get("JoinWriteInfo", { { "se", se }, { "actInfoId", "9999" } }).errorcode(), 2);
    // Errorcode 1 marks the missing session. It is distinct from the 2 given for the unknown
    // activity on the line above.
    EXPECT_EQ(get("JoinWriteInfo", { { "actInfoId", "3001" } }).errorcode(), 1) << "only for a logged-in user";
}

TEST_F(DemoServerTest, APointsJoinSpendsTheUsersPoints)
{
    const QString se = logInDemoAccount(); // 320 points
    // 320 − 200 for 3003 leaves 120, so the following join on 3006 at 200 points must be refused.
    ASSERT_EQ(get("JoinActByPoint", joinParams(se, "3003", "1")).errorcode(), 0);
    const Reply second = get("JoinActByPoint", joinParams(se, "3006", "1"));
    EXPECT_EQ(second.errorcode(), 2) << "120 points left, 200 asked";
    EXPECT_EQ(second.message(), "积分余额不足!");
    const Reply order = get("QueryUserJoinActDetail", { { "se", se }, { "actId", "3003" } });
    ASSERT_EQ(order.errorcode(), 0);
    EXPECT_EQ(order.datastr().toObject().value("allPoint").toInt(), 200);
    // flag reads 1 right after a points join. A money order stays at 0 until its payment is
    // reported, as the next test shows.
    EXPECT_EQ(order.datastr().toObject().value("flag").toInt(), 1);
}

TEST_F(DemoServerTest, AMoneyOrderIsPricedByTheServerAndPaidByItsReport)
{
    const QString se = logInDemoAccount();
    // For two tickets on 3002 the server's own total is "98.00". The signing action accepts only
    // that price, and refuses "1.00" with a mismatch message.
    const Reply joined = get("JoinAct", joinParams(se, "3002", "2"));
    ASSERT_EQ(joined.errorcode(), 0);
    const QString actJoinId = joined.datastr().toObject().value("actJoinId").toString();
    const Params signing{ { "se", se }, { "title", "入场券" }, { "content", "签售会" }, { "actJoinId", actJoinId } };

    Params wrongPrice = signing;
    wrongPrice.insert("price", "1.00");
    EXPECT_EQ(get("AlipaySign", wrongPrice).message(), "订单金额有误");

    Params rightPrice = signing;
    rightPrice.insert("price", "98.00");
    const Reply signed_ = get("AlipaySign", rightPrice);
    ASSERT_EQ(signed_.errorcode(), 0) << signed_.message().toStdString();
    const QString orderInfo = signed_.datastr().toObject().value("orderInfo").toString();
    const QString orderNo = signed_.datastr().toObject().value("orderNo").toString();
    // The signed order string must embed the same order number the reply gives separately, and
    // carry the total and the title as its subject. It is parsed with the client's own helpers.
    EXPECT_EQ(LocalPaymentClient::orderIdOfOrderString(orderInfo), orderNo);
    EXPECT_EQ(LocalPaymentClient::valueOfOrderString(orderInfo, "total_fee"), "98.00");
    EXPECT_EQ(LocalPaymentClient::valueOfOrderString(orderInfo, "subject"), "入场券");

    const Params detail{ { "se", se }, { "actId", "3002" } };
    const auto joinStatus = [&] { return get("QueryActDetail", detail).datastr().toObject().value("joinStatus").toInt(); };
    EXPECT_NE(joinStatus(), 2) << "a signed order is no join until its payment is reported";
    EXPECT_EQ(get("QueryUserJoinActDetail", detail).datastr().toObject().value("flag").toInt(), 0);
    // responseCode 6001 is accepted with errorcode 0 but leaves flag at 0. Only 9000 marks the
    // order paid.
    EXPECT_EQ(get("ActPayBack", { { "se", se }, { "responseCode", "6001" }, { "orderNo", orderNo } }).errorcode(), 0);
    EXPECT_EQ(get("QueryUserJoinActDetail", detail).datastr().toObject().value("flag").toInt(), 0) << "a cancelled payment pays nothing";
    EXPECT_EQ(get("ActPayBack", { { "se", se }, { "responseCode", "9000" }, { "orderNo", orderNo } }).errorcode(), 0);
    const QJsonObject order = get("QueryUserJoinActDetail", detail).datastr().toObject();
    EXPECT_EQ(order.value("flag").toInt(), 1);
    EXPECT_EQ(joinStatus(), 2) << "the paid report makes the join";
    EXPECT_EQ(order.value("price").toString(), "98.00");
    EXPECT_EQ(order.value("ticketCount").toInt(), 2);
    EXPECT_EQ(order.value("orderNo").toString(), orderNo);
    // Once the order is paid, signing again for the same join is refused as already paid.
    EXPECT_EQ(get("AlipaySign", rightPrice).message(), "订单已支付");
    // A payment report for an order number the server never issued is refused with errorcode 2.
    EXPECT_EQ(get("ActPayBack", { { "se", se }, { "responseCode", "9000" }, { "orderNo", "MO-FORGED" } }).errorcode(), 2);
}
