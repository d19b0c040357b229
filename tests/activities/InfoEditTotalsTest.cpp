// The apply form's totals while its requests run, and the payment statuses it takes as paid.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTest>

#include "ApplyFormScreen.h"
#include "activities/apply/InfoEditView.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "core/session/LoginInfo.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

using State = InfoEditViewController::State;

namespace {

ScriptedReply delayedEnvelope(const QJsonObject& datastr, int delayMs)
{
    ScriptedReply reply;
    reply.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "message", "" }, { "datastr", datastr } }).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

class InfoEditTotalsTest : public ApplyFormScreen
{
};

} // namespace

TEST_F(InfoEditTotalsTest, TheStepperIsHeldWhileTheJoinRunsAndTheJoinedTotalsAreSpentAndSigned)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("100"));
    scriptJoin(QStringLiteral("J7"));
    // The 600 ms delay on JoinAct replaces the reply scriptJoin set, and keeps the join in flight
    // long enough for the checks on the held stepper below.
    server.setReply("JoinAct", delayedEnvelope(QJsonObject{ { "actJoinId", "J7" } }, 600));
    scriptSigning(QStringLiteral("O-7"), QStringLiteral("1.00"));
    open(activity({ { "isFee", "1" }, { "rmb", "1" }, { "point", "10" } }), QString());
    ASSERT_TRUE(form()->addBtn()->isEnabled());

    tapSubmit();
    // Waiting for the request rather than its reply means the checks below run inside the 600 ms
    // delay, while the join is still outstanding.
    ASSERT_TRUE(server.waitForRequests("JoinAct", 1));
    EXPECT_EQ(server.lastRequest("JoinAct").params.value("ticketCount"), "1");
    EXPECT_FALSE(form()->addBtn()->isEnabled());
    EXPECT_FALSE(form()->minusBtn()->isEnabled());
    EXPECT_FALSE(form()->numTF()->isEnabled());
    // Taps on the stepper while the join runs change nothing.
    QTest::mouseClick(form()->addBtn(), Qt::LeftButton);
    QTest::mouseClick(form()->addBtn(), Qt::LeftButton);
    EXPECT_EQ(form()->numTF()->text(), "1");

    // One unit at 10 points, taken from a balance of 100, leaves 90; one unit at 1 yuan signs for
    // "1.00".
    ASSERT_TRUE(waitForState(State::Paying));
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("price"), "1.00");
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "90");
}

TEST_F(InfoEditTotalsTest, TheStepperStaysHeldWhileTheJoinAwaitsItsOrder)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("100"));
    scriptJoin(QStringLiteral("J8"));
    // AlipaySign answers with error code 3 and no data, so the first submit joins but returns the
    // form to Editing without an order.
    server.setEnvelope("AlipaySign", 3, QJsonValue(QJsonValue::Undefined), QStringLiteral("订单已失效"));
    open(activity({ { "isFee", "1" }, { "rmb", "1" }, { "point", "0" } }), QString());
    tapView(form()->addBtn());
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Editing));
    ASSERT_TRUE(server.waitForRequests("AlipaySign", 1));
    // One tap on plus made the quantity 2, so 2 units at 1 yuan sign for "2.00".
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("price"), "2.00");
    // The join took two: the form no longer offers another quantity, and signing again asks the
    // same price.
    EXPECT_FALSE(form()->addBtn()->isEnabled());
    scriptSigning(QStringLiteral("O-8"), QStringLiteral("2.00"));
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Paying));
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("price"), "2.00");
    // The second submit only signs again on the existing join, so JoinAct is still counted once.
    EXPECT_EQ(server.requestCount("JoinAct"), 1);
    // Paying, the form may be submitted anew and so may change its quantity.
    EXPECT_TRUE(form()->addBtn()->isEnabled());
}

namespace {

struct StatusRow
{
    const char* name;
    const char* status;
    bool paid;
};

class InfoEditPaymentStatus : public ApplyFormScreen, public testing::WithParamInterface<StatusRow>
{
};

// Each status is compared as whole text: only exactly "9000" counts as paid, while a tail, a sign
// with a blank, or a leading zero makes it unpaid.
const StatusRow kStatusRows[] = {
    { "paid", "9000", true },
    { "paid with a tail", "9000abc", false },
    { "paid with a sign and a blank", " +9000", false },
    { "paid with a leading zero", "09000", false },
    { "failed", "4000", false },
    { "cancelled", "6001", false },
};

} // namespace

TEST_P(InfoEditPaymentStatus, OnlyTheWholeStatus9000IsAPaymentAndEveryStatusIsReportedAsItCame)
{
    const StatusRow& row = GetParam();
    scriptJoin();
    scriptSigning(QStringLiteral("O-1"), QStringLiteral("0.10"));
    // With this return path the result arrives through the resultURL opened below.
    payment()->setReturnPath(LocalPaymentClient::ReturnPath::Address);
    open(moneyActivity("0.1"), QString());
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Paying));

    // The payment application comes back with the status through the result address.
    const QString status = QString::fromUtf8(row.status);
    ASSERT_TRUE(frame->delegate()->openURL(LocalPaymentClient::resultURL(AppConfig::urlScheme(), QStringLiteral("O-1"), status)));
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());
    // Every status, paid or not, is reported once to ActPayBack, with the raw status passed on
    // unchanged as responseCode.
    ASSERT_EQ(server.requestCount("ActPayBack"), 1);
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("responseCode"), status);
    // The success toast must appear exactly when the row is paid; on failure the joined list of
    // toasts is printed.
    EXPECT_EQ(toasts().contains("支付成功!"), row.paid) << toasts().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Statuses, InfoEditPaymentStatus, testing::ValuesIn(kStatusRows), RowNamed());
