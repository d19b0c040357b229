// The apply form's road against the scripted server: the checks before anything is sent, a free,
// a points and a money join, the payment through either way back and through both, signing that
// fails, leaving in the middle of a step, a session that expires at each step, and a step's late
// expired reply of a session that has ended since.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "ApplyFormScreen.h"
#include "activities/apply/InfoEditView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/BeforeTheSessionEnds.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/NoticeLog.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

using State = InfoEditViewController::State;

namespace {

// Builds the scripted server's JSON envelope. errorcode and message are always present, datastr
// only when a value is passed, and the body is compact. delayMs holds the reply back that many
// milliseconds.
ScriptedReply envelopeReply(
    int errorcode, const QJsonValue& datastr = QJsonValue(QJsonValue::Undefined), const QString& message = {}, int delayMs = 0)
{
    QJsonObject object{ { "errorcode", errorcode }, { "message", message } };
    // The Undefined default means no datastr key at all. Passing a default QJsonValue, which is
    // Null, would insert "datastr": null instead.
    if (!datastr.isUndefined())
        object.insert("datastr", datastr);
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

// Sums both join endpoints, JoinAct for free and money activities and JoinActByPoint for points
// ones, so a check can assert that no join of either kind went out.
int joinCount(const TestServer& server) { return server.requestCount("JoinAct") + server.requestCount("JoinActByPoint"); }

// One failed-check case. optionMap lists the contact rows the form shows. points opens a points
// activity at 300 per ticket in place of a money one. balance is the account's points text, and
// message is the toast the first failing check must show.
struct CheckRow
{
    const char* name;
    const char* optionMap;
    bool points;
    const char* balance;
    const char* quantity;  // the quantity field's text at submit; null leaves it
    const char* fields[5]; // name, phone, address, card, memo (null: left empty)
    const char* message;
};

class InfoEditChecks : public ApplyFormScreen, public testing::WithParamInterface<CheckRow>
{
};

// The rows pin the order of checks: points before the name, and the name before the phone even
// when the phone row is listed first. 299 is one point short of 300. A lone blank counts as a
// filled name, so the empty address fails. The 17-character card fails its format, while the
// 18-character one passes.
const CheckRow kCheckRows[] = {
    { "quantity below one", "real_name", false, "0", "0", { "甲" }, "购买数量不能少于1!" },
    { "points short by one", "real_name", true, "299", nullptr, { "甲" }, "积分余额不足!" },
    { "balance without digits", "real_name", true, "(null)", nullptr, { "甲" }, "积分余额不足!" },
    { "points before an empty name", "real_name", true, "0", nullptr, {}, "积分余额不足!" },
    { "name before phone whatever the row order", "phone,real_name", false, "0", nullptr, {}, "姓名不能为空!" },
    { "empty phone", "real_name,phone", false, "0", nullptr, { "甲" }, "手机号不能为空!" },
    { "wrong phone", "real_name,phone", false, "0", nullptr, { "甲", "12345" }, "请输入正确的手机号!" },
    { "blanks are content", "real_name,address", false, "0", nullptr, { " ", nullptr, "" }, "收货地址不能为空!" },
    { "empty card", "card_id,memo", false, "0", nullptr, {}, "身份证号不能为空!" },
    { "wrong card", "card_id", false, "0", nullptr, { nullptr, nullptr, nullptr, "11010519491231002" }, "请输入正确的身份证号!" },
    { "empty note", "card_id,memo", false, "0", nullptr, { nullptr, nullptr, nullptr, "11010519491231002X" }, "备注不能为空!" },
};

} // namespace

TEST_P(InfoEditChecks, TheFirstFailedCheckShowsItsMessageAndNothingIsSent)
{
    const CheckRow& row = GetParam();
    LoginInfo::sharedInstance().setUserAllPoint(QString::fromUtf8(row.balance));
    scriptJoin();
    open(row.points ? pointsActivity(300) : moneyActivity(), QString::fromUtf8(row.optionMap));
    // A field is null when the optionMap leaves its row out, so a text is set only where both the
    // field and the row's text exist.
    TextField* fields[] = { form()->nameTF(), form()->phoneTF(), form()->addressTF(), form()->idCardTF(), form()->notesTF() };
    for (int i = 0; i < 5; ++i) {
        if (fields[i] && row.fields[i])
            fields[i]->setText(QString::fromUtf8(row.fields[i]));
    }
    // A null quantity keeps the field's own starting value.
    if (row.quantity)
        form()->numTF()->setText(QString::fromUtf8(row.quantity));

    tapSubmit();
    // A failed check keeps the form in Editing and puts up no spinner.
    EXPECT_EQ(screen->state(), State::Editing);
    EXPECT_TRUE(toasts().contains(QString::fromUtf8(row.message))) << toasts().join(' ').toStdString();
    EXPECT_FALSE(hudShowing());
    // Waiting for an idle network before counting lets any join the submit queued reach the
    // server, so a count of zero means none was sent.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(joinCount(server), 0);
}

INSTANTIATE_TEST_SUITE_P(Submit, InfoEditChecks, testing::ValuesIn(kCheckRows), RowNamed());

class InfoEditScreenTest : public ApplyFormScreen
{
protected:
    // A money order paid through the completion, its report held by the server behind `gate`
    // with `report` as its answer; answers once the report has gone out.
    void payWithTheReportHeld(ScriptedReply report, ReplyGate& gate)
    {
        scriptJoin();
        scriptSigning(QStringLiteral("O-1"), QStringLiteral("0.10"));
        // The gate is attached to the report's reply. The server receives ActPayBack but holds its
        // answer until the test opens the gate or aborts the request.
        report.gate = &gate;
        server.setReply("ActPayBack", report);
        payment()->setReturnPath(LocalPaymentClient::ReturnPath::Completion);
        open(moneyActivity("0.1"), QString());
        tapSubmit();
        // An ASSERT inside a helper returns only from that helper, so callers of this one check
        // HasFatalFailure before going on.
        ASSERT_NO_FATAL_FAILURE(payOnTheSheet());
        // Waiting for the report's request, not its answer, leaves the form in Reporting with the
        // reply held.
        ASSERT_TRUE(server.waitForRequests("ActPayBack", 1));
    }
    // Pays on the payment sheet once the signing's spinner has gone, as a user does.
    void payOnTheSheet()
    {
        ASSERT_TRUE(waitForState(State::Paying));
        // The waits follow what a user sees: the Paying state, then the sheet, then the signing's
        // spinner gone. Only after all three is the sheet answered.
        ASSERT_TRUE(waitUntil([this] { return payment()->shownSheet() != nullptr; }));
        ASSERT_TRUE(waitForHudGone());
        ASSERT_TRUE(payment()->answer(LocalPaymentClient::Answer::Pay));
    }
};

TEST_F(InfoEditScreenTest, AFreeJoinSendsOneJoinAnnouncesItWithoutResultAndCloses)
{
    scriptJoin();
    open(freeActivity(), QStringLiteral("real_name,phone-手机"));
    fillContacts();
    tapSubmit();
    ASSERT_TRUE(waitForClosed());

    // The free join sends the contact rows shown, plus the address, card and note keys as empty
    // strings. actJoinId reads "(null)" because the record holds no join yet, and se carries the
    // current session.
    ASSERT_EQ(server.requestCount("JoinAct"), 1);
    const QMap<QString, QString> sent = server.lastRequest("JoinAct").params;
    EXPECT_EQ(sent.value("actId"), "A1");
    EXPECT_EQ(sent.value("ticketCount"), "1");
    EXPECT_EQ(sent.value("realName"), "张小星");
    EXPECT_EQ(sent.value("phone"), "13900000000");
    for (const char* key : { "cardId", "address", "memo" }) {
        EXPECT_TRUE(sent.contains(key)) << key;
        EXPECT_EQ(sent.value(key), "") << key;
    }
    EXPECT_EQ(sent.value("actJoinId"), "(null)");
    EXPECT_EQ(sent.value("se"), "SESSION-TOKEN");
    EXPECT_EQ(server.requestCount("AlipaySign"), 0);
    EXPECT_EQ(server.requestCount("ActPayBack"), 0);
    EXPECT_TRUE(toasts().contains("报名成功!"));
    // A free join posts one notice with an empty payload. This is the same empty notice that ends
    // a paid join after its report.
    ASSERT_EQ(payFinishes().size(), 1);
    EXPECT_TRUE(payFinishes().first().isEmpty()) << "the free join's notice carries no result";
    // J9 is the join id scriptJoin answers with when given none.
    EXPECT_EQ(record->actJoinID, "J9") << "the opener's record sees the new join";
    EXPECT_TRUE(waitForHudGone());
}

// The points go from the account that joined: a join answered after another login takes nothing
// from the next account's balance.
TEST_F(InfoEditScreenTest, AJoinAnsweredAfterAnotherLoginSpendsNothingOfTheNextAccount)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("600"));
    // The 400 ms delay leaves time for the second login and its 900-point balance before the join
    // is answered. Spending 300 from that balance would leave 600 instead of 900.
    server.setReply("JoinActByPoint", ScriptedReply{ .body = R"({"errorcode":0,"datastr":{"actJoinId":"J9"}})", .delayMs = 400 });
    open(pointsActivity(300), QString());
    tapSubmit();
    ASSERT_TRUE(server.waitForRequests("JoinActByPoint", 1));
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("900"));
    ASSERT_TRUE(waitForClosed());
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "900");
}

TEST_F(InfoEditScreenTest, APointsJoinSpendsThePointsAtOnceAndSignsNothing)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("600"));
    scriptJoin();
    open(pointsActivity(300), QString());
    // One tap on the add button raises the quantity from 1 to 2, so the total is 2 × 300 = 600,
    // exactly the 600-point balance.
    tapView(form()->addBtn());
    EXPECT_EQ(form()->numTF()->text(), "2");
    EXPECT_EQ(screen->totalIntegral(), 600u);
    tapSubmit();
    ASSERT_TRUE(waitForClosed());

    EXPECT_EQ(server.requestCount("JoinAct"), 0);
    ASSERT_EQ(server.requestCount("JoinActByPoint"), 1);
    EXPECT_EQ(server.lastRequest("JoinActByPoint").params.value("ticketCount"), "2");
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "0") << "a balance equal to the total passes and is spent";
    EXPECT_EQ(server.requestCount("AlipaySign"), 0);
    EXPECT_TRUE(toasts().contains("报名成功!"));
}

namespace {

// notices is the total count of notices that the return path produces.
struct PathRow
{
    const char* name;
    LocalPaymentClient::ReturnPath path;
    int notices;
};

class InfoEditPayment : public ApplyFormScreen, public testing::WithParamInterface<PathRow>
{
};

// The notices of the result, and then the one that ends the join once the result is reported.
const PathRow kPathRows[] = {
    { "through the completion", LocalPaymentClient::ReturnPath::Completion, 2 },
    { "through the result address", LocalPaymentClient::ReturnPath::Address, 2 },
    { "through both at once", LocalPaymentClient::ReturnPath::Both, 3 },
};

} // namespace

TEST_P(InfoEditPayment, AMoneyOrderIsSignedPaidAndReportedOnce)
{
    scriptJoin();
    scriptSigning();
    // The path decides whether the result comes back by the completion, the result address, or
    // both. The scripted answer pays without a tap on the sheet.
    payment()->setReturnPath(GetParam().path);
    payment()->setScriptedAnswer(LocalPaymentClient::Answer::Pay);
    open(moneyActivity("0.1"), QString());
    tapView(form()->addBtn());
    tapView(form()->addBtn());
    // Two taps raise the quantity to 3, and 3 × 0.10 = 0.30, held as 30 cents and sent to the
    // signing as "0.30".
    EXPECT_EQ(screen->totalPriceCents(), 30);
    tapSubmit();
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());

    ASSERT_EQ(server.requestCount("AlipaySign"), 1);
    const QMap<QString, QString> signing = server.lastRequest("AlipaySign").params;
    EXPECT_EQ(signing.value("price"), "0.30");
    EXPECT_EQ(signing.value("title"), "门票");
    EXPECT_EQ(signing.value("content"), "见面会介绍");
    EXPECT_EQ(signing.value("actJoinId"), "J9");
    ASSERT_EQ(server.requestCount("ActPayBack"), 1) << "only the first result of an order is reported";
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("responseCode"), "9000");
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("orderNo"), "O-1");
    EXPECT_EQ(toasts().count("支付成功!"), 1);
    ASSERT_EQ(payFinishes().size(), GetParam().notices);
    EXPECT_EQ(payFinishes().first().value("responseCode").toString(), "9000");
    EXPECT_TRUE(payFinishes().last().isEmpty()) << "the join's end is announced after the report";
    EXPECT_TRUE(waitForHudGone());
}

INSTANTIATE_TEST_SUITE_P(ReturnPaths, InfoEditPayment, testing::ValuesIn(kPathRows), RowNamed());

TEST_F(InfoEditScreenTest, ThePaymentSheetShowsTheGoodsAndAmountAndACancelIsReportedWithoutToast)
{
    scriptJoin();
    // Three tickets at 19.99 make 59.97, which is both the price sent to the signing and the
    // amount in the sheet's message.
    scriptSigning(QStringLiteral("O-2"), QStringLiteral("59.97"));
    open(moneyActivity("19.99"), QString());
    tapView(form()->addBtn());
    tapView(form()->addBtn());
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Paying));
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("price"), "59.97");
    ASSERT_TRUE(waitUntil([this] { return payment()->shownSheet() != nullptr; }));
    EXPECT_EQ(payment()->shownSheet()->title(), "门票");
    EXPECT_TRUE(payment()->shownSheet()->message().contains("59.97"));
    EXPECT_TRUE(waitForHudGone());

    // A cancel still ends in one report, carrying the cancelled status, just without the success
    // toast.
    ASSERT_TRUE(payment()->answer(LocalPaymentClient::Answer::Cancel));
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_EQ(server.requestCount("ActPayBack"), 1);
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("responseCode"), LocalPaymentClient::kCancelledStatus);
    EXPECT_FALSE(toasts().contains("支付成功!"));
}

// One report per order: a second result of the same payment (the result address coming in after
// the completion) while the server holds the first report sends no second one, and the report
// carries the first result.
TEST_F(InfoEditScreenTest, ASecondResultWhileTheReportIsHeldSendsNoSecondReport)
{
    ReplyGate gate;
    payWithTheReportHeld(envelopeReply(0), gate);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(screen->state(), State::Reporting);

    // A second result for the same order arrives with a cancelled status, as the result address
    // would bring it, while the server still holds the first report.
    NotificationCenter::defaultCenter()->postNotification(
        QStringLiteral("PAY_FINISH"), nullptr, { { "responseCode", LocalPaymentClient::kCancelledStatus } });
    // Lets the queued handlers of the notice run before the state and the request count are read.
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(screen->state(), State::Reporting);
    EXPECT_EQ(server.requestCount("ActPayBack"), 1);

    gate.open();
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_EQ(server.requestCount("ActPayBack"), 1) << "one report per order";
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("orderNo"), "O-1");
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("responseCode"), "9000");
    // Three notices: the payment's result, the posted second result, and the empty one that ends
    // the join after the report.
    ASSERT_EQ(payFinishes().size(), 3);
    EXPECT_TRUE(payFinishes().last().isEmpty()) << "the join's end is announced once, after the report";
    EXPECT_TRUE(waitForHudGone());
}

// The report of a payment asked in a session that has ended since, answered "expired" once the
// next user has logged in: its spinner ends and nothing else happens. No notice, no end of the
// join announced (the reload it starts would go out in the next user's session), and the next
// user stays logged in.
TEST_F(InfoEditScreenTest, AReportAnsweredExpiredAfterAnotherLoginEndsItsSpinnerAlone)
{
    ReplyGate gate;
    // The report is answered expired (errorcode 1), but only after the next user has logged in, so
    // the reply belongs to a session that is already over.
    payWithTheReportHeld(envelopeReply(1, QJsonObject{}, "登录已过期"), gate);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(server.lastRequest("ActPayBack").params.value("se"), "SESSION-TOKEN");
    ASSERT_TRUE(hudShowing());
    // The log is created after the payment, so it sees only what follows the second login and the
    // late reply.
    NoticeLog notices;
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));

    gate.open();
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_TRUE(waitForHudGone());
    EXPECT_EQ(notices.texts(), QStringList());
    // The late expired reply neither ends the new session nor brings up the login stack.
    EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-B");
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    ASSERT_EQ(payFinishes().size(), 1) << "the payment's result only: no end of the join";
    EXPECT_EQ(payFinishes().first().value("responseCode").toString(), "9000");
    EXPECT_EQ(server.requestCount("ActPayBack"), 1);
}

namespace {

// How the report of a payment ends while the form waits for it.
enum class ReportEnding { Answered, Refused, Failed, Expired, ExpiredAfterAnotherLogin, Cancelled };

struct ReportEndingRow
{
    const char* name;
    ReportEnding ending;
    // Whether the end of the join is announced once the report has ended.
    bool announced;
    friend void PrintTo(const ReportEndingRow& row, std::ostream* os) { *os << row.name; }
};

class InfoEditReportEnding : public InfoEditScreenTest, public testing::WithParamInterface<ReportEndingRow>
{
protected:
    // Maps each ending to the report's reply. Refused is an envelope with errorcode 2. Failed is
    // an HTTP 503 plain-text body that is no envelope. Both expired kinds get errorcode 1.
    // Answered and Cancelled get success, which a cancelled report never receives because it is
    // aborted first.
    static ScriptedReply report(ReportEnding ending)
    {
        switch (ending) {
        case ReportEnding::Refused:
            return envelopeReply(2, QJsonObject{}, "订单不存在");
        case ReportEnding::Failed:
            return ScriptedReply{ .body = "busy", .contentType = "text/plain", .status = 503 };
        case ReportEnding::Expired:
        case ReportEnding::ExpiredAfterAnotherLogin:
            return envelopeReply(1, QJsonObject{}, "登录已过期");
        case ReportEnding::Answered:
        case ReportEnding::Cancelled:
            break;
        }
        return envelopeReply(0);
    }
    // Cancels the report in flight, as its owner would.
    static bool cancelTheReport()
    {
        // The access manager owns its replies as children, so the running one whose path holds
        // /ActPayBack/ is the report. That reply is aborted and true returned; false means no
        // report was running.
        const auto replies = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>();
        for (QNetworkReply* reply : replies) {
            if (reply->isRunning() && reply->url().path().contains(QLatin1String("/ActPayBack/"))) {
                reply->abort();
                return true;
            }
        }
        return false;
    }
};

// Only the answered, refused and failed endings announce the join's end. The expired ones and the
// cancelled one leave a single notice, the payment's result.
const ReportEndingRow kReportEndingRows[] = {
    { "answered", ReportEnding::Answered, true },
    { "refused by the server", ReportEnding::Refused, true },
    { "failed", ReportEnding::Failed, true },
    { "expired", ReportEnding::Expired, false },
    { "expired after another login", ReportEnding::ExpiredAfterAnotherLogin, false },
    { "cancelled", ReportEnding::Cancelled, false },
};

} // namespace

// The report is the form's last step: however it ends, the form leaves its reporting state and
// closes, with its spinner gone. Only a report that was answered or failed announces the join's
// end; an expired or cancelled one says nothing of the form's own.
TEST_P(InfoEditReportEnding, EveryEndOfTheReportClosesTheForm)
{
    const ReportEndingRow& row = GetParam();
    ReplyGate gate;
    payWithTheReportHeld(report(row.ending), gate);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(screen->state(), State::Reporting);
    ASSERT_FALSE(form()->addBtn()->isEnabled()) << "the quantity is held while the report runs";
    // Confirms the report's spinner is up, so the later waitForHudGone shows that the ending took
    // it down.
    ASSERT_TRUE(waitForSpinnerUp(frame->window()));
    // The form as the report's end left it, before an expired session returns to the root.
    std::optional<State> stateAtExpiry;
    bool spinnerAtExpiry = false;
    // Runs before the session ends, at most once, and records the form's state and spinner at that
    // moment. A form that is already destroyed counts as Closed.
    const BeforeTheSessionEnds probe(frame->delegate(), [&] {
        if (stateAtExpiry)
            return;
        stateAtExpiry = screen ? screen->state() : State::Closed;
        spinnerAtExpiry = hudShowing();
    });

    // The second login comes before the reply is released, so this expired reply belongs to an
    // ended session.
    if (row.ending == ReportEnding::ExpiredAfterAnotherLogin)
        logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    // A cancelled report is aborted while the gate stays shut, so its reply never arrives.
    if (row.ending == ReportEnding::Cancelled)
        ASSERT_TRUE(cancelTheReport());
    else
        gate.open();
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());

    // Once everything queued has run, the form is either destroyed or in its Closed state.
    EXPECT_TRUE(!screen || screen->state() == State::Closed) << InfoEditViewController::stateName(screen->state()).toStdString();
    EXPECT_TRUE(waitForClosed());
    EXPECT_TRUE(waitForHudGone());
    // Only the plain expired ending ends the session. By then the form must already be Closed with
    // its spinner down, and the user is asked to log in again.
    if (row.ending == ReportEnding::Expired) {
        ASSERT_TRUE(stateAtExpiry.has_value()) << "the session the report was sent in ended";
        EXPECT_EQ(*stateAtExpiry, State::Closed) << InfoEditViewController::stateName(*stateAtExpiry).toStdString();
        EXPECT_FALSE(spinnerAtExpiry);
        EXPECT_TRUE(toasts().contains("请重新登录"));
    } else {
        EXPECT_FALSE(stateAtExpiry.has_value());
        EXPECT_FALSE(toasts().contains("请重新登录"));
        EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    }
    EXPECT_FALSE(toasts().contains("登录已过期"));
    EXPECT_FALSE(toasts().contains("订单不存在")) << "the report's reply is not read";
    // Two notices when the end is announced: the payment's result, then the empty end of the join.
    ASSERT_EQ(payFinishes().size(), row.announced ? 2 : 1);
    EXPECT_EQ(payFinishes().first().value("responseCode").toString(), "9000");
    if (row.announced) {
        EXPECT_TRUE(payFinishes().last().isEmpty()) << "the join's end, after the report";
    }
    EXPECT_EQ(server.requestCount("ActPayBack"), 1);
}

INSTANTIATE_TEST_SUITE_P(Report, InfoEditReportEnding, testing::ValuesIn(kReportEndingRows), RowNamed());

// One report per order, whichever form asks: a form opened again for the same activity while the
// server still holds the report of the first form, which was left meanwhile, pays the same order
// and sends no second report. It closes at once; the report already on its way announces the
// join's end when it ends.
TEST_F(InfoEditScreenTest, AFormOpenedAgainWhileTheOrdersReportIsHeldSendsNoSecondReport)
{
    ReplyGate gate;
    payWithTheReportHeld(envelopeReply(0), gate);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(screen->state(), State::Reporting);
    // Leaves the form while its report is held; the report goes on without the form.
    screen->leftBarButtonItemClick();
    ASSERT_TRUE(waitUntil([this] { return !screen; }));
    ASSERT_TRUE(waitForHudGone());

    // scriptSigning still answers O-1, so the second form signs and pays the same order.
    open(moneyActivity("0.1"), QString());
    if (HasFatalFailure())
        return;
    tapSubmit();
    ASSERT_NO_FATAL_FAILURE(payOnTheSheet());
    EXPECT_EQ(server.requestCount("AlipaySign"), 2);
    // The second form ends its report at once, or sends one of its own.
    ASSERT_TRUE(waitUntil([this] { return server.requestCount("ActPayBack") > 1 || frame->stack(0)->topViewController() != screen.data(); }));
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(server.requestCount("ActPayBack"), 1) << "the order's report is held, and no second one is sent";
    ASSERT_TRUE(waitForClosed());
    EXPECT_TRUE(waitForHudGone());
    ASSERT_EQ(payFinishes().size(), 2) << "the two payments' results";

    gate.open();
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(server.requestCount("ActPayBack"), 1) << "one report per order";
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("orderNo"), "O-1");
    ASSERT_EQ(payFinishes().size(), 3);
    EXPECT_TRUE(payFinishes().last().isEmpty()) << "the join's end, announced once by the report that went";
}

namespace {

struct SigningFailureRow
{
    const char* name;
    ScriptedReply reply;
    const char* message;
};

class InfoEditSigningFailure : public ApplyFormScreen, public testing::WithParamInterface<SigningFailureRow>
{
};

// A reply whose connection the server drops before answering, so the signing fails at the
// transport level.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// Each mismatch row breaks one of these rules: out_trade_no is stated once and equals the answered
// orderNo, and total_fee is stated once, has nothing after the number, and equals the confirmed
// 1.00.
const SigningFailureRow kSigningRows[] = {
    { "an error reply shows the servers message", envelopeReply(3, QJsonObject{ { "orderInfo", "x" } }, "订单已失效"), "订单已失效" },
    { "a transport failure says so", dropped(), "网络好像开小差了~" },
    // The order the server signed is paid only when it is the one the user confirmed.
    { "an order naming no order id",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(partner="2088"&subject="门票"&total_fee="1.00")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an empty order", envelopeReply(0, QJsonObject{ { "orderInfo", "" }, { "orderNo", "O-1" } }), "订单信息不符，未支付" },
    { "no order at all", envelopeReply(0, QJsonObject{}), "订单信息不符，未支付" },
    { "an order signed for another amount",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="门票"&total_fee="100.00")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an order for less than the price confirmed",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="门票"&total_fee="0.01")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an order stating its number twice",
        envelopeReply(
            0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="门票"&total_fee="1.00"&out_trade_no="O-9")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an order stating its amount twice",
        envelopeReply(
            0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&total_fee="1.00"&subject="门票"&total_fee="0.01")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an amount with more after its number",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="门票"&total_fee="1.00;9")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an order of another number than the one answered",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-9"&subject="门票"&total_fee="1.00")" }, { "orderNo", "O-1" } }),
        "订单信息不符，未支付" },
    { "an order without the number answered",
        envelopeReply(0, QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="门票"&total_fee="1.00")" } }), "订单信息不符，未支付" },
};

} // namespace

TEST_P(InfoEditSigningFailure, TheFormStaysAndASecondSubmitSignsTheJoinAgainWithoutJoiningTwice)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("50"));
    scriptJoin(QStringLiteral("J5"));
    server.setReply("AlipaySign", GetParam().reply);
    // A fee activity with a price of 1 plus 10 points. The join spends 10 of the 50 points,
    // leaving 40, before any signing.
    open(activity({ { "isFee", "1" }, { "rmb", "1" }, { "point", "10" } }), QString());
    tapSubmit();
    // A failed signing returns the form to Editing with the join kept, so no sheet shows and no
    // notice goes out.
    ASSERT_TRUE(waitForState(State::Editing));
    ASSERT_TRUE(waitForHudGone());
    EXPECT_TRUE(toasts().contains(QString::fromUtf8(GetParam().message))) << toasts().join(' ').toStdString();
    EXPECT_EQ(payment()->shownSheet(), nullptr);
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "40") << "the join already spent its points";
    EXPECT_TRUE(payFinishes().isEmpty());

    // The network stack may itself send a request again whose connection closed unanswered, so
    // the signings are counted from the second submit on.
    const int signedBefore = server.requestCount("AlipaySign");
    scriptSigning(QStringLiteral("O-5"), QStringLiteral("1.00"));
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Paying));
    ASSERT_EQ(server.requestCount("AlipaySign"), signedBefore + 1);
    // The retry signs the join already made, J5, and sends no second JoinAct.
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("actJoinId"), "J5");
    EXPECT_EQ(server.lastRequest("AlipaySign").params.value("price"), "1.00");
    EXPECT_EQ(server.requestCount("JoinAct"), 1);
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "40") << "the points of the join are spent once";
    EXPECT_NE(payment()->shownSheet(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signing, InfoEditSigningFailure, testing::ValuesIn(kSigningRows), RowNamed());

TEST_F(InfoEditScreenTest, AJoinErrorShowsTheServersMessageAndChangesNothing)
{
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("900"));
    // The error reply carries a join id, J7, which must not reach the record, and the 300 points
    // must not be taken.
    server.setReply("JoinActByPoint", envelopeReply(2, QJsonObject{ { "actJoinId", "J7" } }, "库存不足"));
    open(pointsActivity(300), QString());
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Editing));
    EXPECT_TRUE(toasts().contains("库存不足"));
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), "900");
    EXPECT_EQ(record->actJoinID, "(null)");
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(InfoEditScreenTest, TapsWhileJoiningAreIgnored)
{
    // The 400 ms delay keeps the form in Joining while the two further taps arrive, and both taps
    // are ignored.
    server.setReply("JoinAct", envelopeReply(0, QJsonObject{ { "actJoinId", "J1" } }, {}, 400));
    open(freeActivity(), QString());
    tapSubmit();
    EXPECT_EQ(screen->state(), State::Joining);
    tapThroughWindow(form()->submitBtn());
    tapThroughWindow(form()->submitBtn());
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount("JoinAct"), 1);
    EXPECT_EQ(payFinishes().size(), 1);
}

TEST_F(InfoEditScreenTest, BackDuringTheJoinHidesTheSpinnerSaysSoAndAnnouncesNothing)
{
    // The 1500 ms delay gives time to leave before the join answers.
    server.setReply("JoinAct", envelopeReply(0, QJsonObject{ { "actJoinId", "J1" } }, {}, 1500));
    open(freeActivity(), QString());
    tapSubmit();
    ASSERT_TRUE(server.waitForRequests("JoinAct", 1));
    EXPECT_TRUE(hudShowing());
    QTest::mouseClick(screen->navigationItem()->leftBarButtonItems().value(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen; }));
    EXPECT_TRUE(waitForHudGone());
    // Leaving mid-join shows the network-trouble toast. The join's late answer then posts no
    // notice, and the record keeps "(null)".
    EXPECT_TRUE(toasts().contains("网络好像开小差了~"));
    EXPECT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(payFinishes().isEmpty());
    EXPECT_EQ(record->actJoinID, "(null)");
}

TEST_F(InfoEditScreenTest, BackDuringTheSigningHidesTheSpinnerAndShowsNothing)
{
    scriptJoin();
    server.setReply("AlipaySign", envelopeReply(0, QJsonObject{ { "orderInfo", orderString("O-3", "0.10") }, { "orderNo", "O-3" } }, {}, 1500));
    open(moneyActivity("0.1"), QString());
    tapSubmit();
    ASSERT_TRUE(server.waitForRequests("AlipaySign", 1));
    QTest::mouseClick(screen->navigationItem()->leftBarButtonItems().value(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen; }));
    EXPECT_TRUE(waitForHudGone());
    // Unlike leaving during the join, leaving during the signing shows no toast, and the signed
    // order never brings up a sheet.
    EXPECT_FALSE(toasts().contains("网络好像开小差了~"));
    EXPECT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(payment()->shownSheet(), nullptr);
    EXPECT_TRUE(payFinishes().isEmpty());
}

TEST_F(InfoEditScreenTest, GettingMorePointsOpensTheTasksScreen)
{
    // While tasks lives, the task-list destination opens a plain screen named TaskListVC, and that
    // name marks it at the top of the stack.
    ScopedScreenFactory tasks(Destination::TaskList, [](const Route&) {
        auto* screen = new ViewController;
        screen->setObjectName(QStringLiteral("TaskListVC"));
        return screen;
    });
    open(pointsActivity(), QString());
    tapView(form()->moreIntegralBtn());
    ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController()->objectName() == "TaskListVC"; }));
    // The form underneath keeps its Editing state.
    EXPECT_EQ(screen->state(), State::Editing);
}

namespace {

struct ExpiryRow
{
    const char* name;
    const char* action;
};

class InfoEditExpiry : public ApplyFormScreen, public testing::WithParamInterface<ExpiryRow>
{
};

// Each row names the step that is answered expired: the required-fields load, the join, or the
// signing.
const ExpiryRow kExpiryRows[] = { { "required fields", "JoinWriteInfo" }, { "join", "JoinAct" }, { "signing", "AlipaySign" } };

} // namespace

TEST_P(InfoEditExpiry, AnExpiredSessionEndsTheStepWithoutANoticeOfTheForms)
{
    // 70 points cover the activity's 20, so the join and signing steps are reached when one of
    // them is the expired step.
    LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("70"));
    scriptJoin();
    scriptSigning();
    const QString action = QString::fromUtf8(GetParam().action);
    server.setEnvelope("JoinWriteInfo", 0, QJsonObject{ { "optionMap", "" } });
    // The expired reply carries a join id and an optionMap. Neither may be used, as the record and
    // contact-row checks below show.
    server.setReply(action, envelopeReply(1, QJsonObject{ { "actJoinId", "J8" }, { "optionMap", "memo" } }, "登录已过期"));
    push(activity({ { "isFee", "1" }, { "rmb", "1" }, { "point", "20" } }));
    // The form loads its required fields on push, so that step fails without a submit. The other
    // two steps need the form in Editing and a submit.
    if (action != "JoinWriteInfo") {
        ASSERT_TRUE(waitForState(State::Editing));
        tapSubmit();
    }
    ASSERT_TRUE(server.waitForRequests(action, 1));
    ASSERT_TRUE(waitUntil([this] { return !screen || screen->state() == State::Closed; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Runs pending deleteLater calls, so a form scheduled for deletion is gone before screen is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(waitForHudGone());
    EXPECT_FALSE(toasts().contains("登录已过期")) << "the client tells the user, not the form";
    EXPECT_FALSE(toasts().contains("网络好像开小差了~")) << "an expired session is no network trouble";
    EXPECT_TRUE(toasts().contains("请重新登录"));
    EXPECT_TRUE(payFinishes().isEmpty());
    EXPECT_EQ(server.requestCount("ActPayBack"), 0);
    EXPECT_EQ(payment()->shownSheet(), nullptr);
    if (action == "JoinAct") {
        EXPECT_EQ(record->actJoinID, "(null)");
        EXPECT_EQ(server.requestCount("AlipaySign"), 0);
    }
    // A form still loaded after the expiry must show no contact rows.
    if (screen && screen->isViewLoaded()) {
        EXPECT_TRUE(screen->infoEditView()->contactBlock()->findChildren<TextField*>().isEmpty()) << "no rows from an expired reply";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, InfoEditExpiry, testing::ValuesIn(kExpiryRows), RowNamed());

namespace {

// A step's reply of an ended session that reports the session expired, held by the server until
// the next user has logged in.
struct StragglerRow
{
    const char* name;
    // The step the server holds, and the request that the form, usable again, sends next.
    const char* held;
    const char* next;
    // Whether the held step is reached by a submit. The required-fields step is reached by the
    // push alone.
    bool submitted;
    friend void PrintTo(const StragglerRow& row, std::ostream* os) { *os << row.name; }
};

class InfoEditStraggler : public ApplyFormScreen, public testing::WithParamInterface<StragglerRow>
{
protected:
    // Every contact row filled and valid: the default rows are all there after failed fields.
    void fillAllContacts()
    {
        fillContacts();
        // Rows the form does not show have null fields and are skipped.
        for (const auto& [field, text] : { std::pair{ form()->addressTF(), "上海市" }, std::pair{ form()->idCardTF(), "11010519491231002X" },
                 std::pair{ form()->notesTF(), "无" } }) {
            if (field)
                field->setText(QString::fromUtf8(text));
        }
    }
};

// After a held required-fields or join step, the next submit joins. After a held signing, the join
// J9 already stands, so the submit only signs again.
const StragglerRow kStragglerRows[] = {
    { "required fields", "JoinWriteInfo", "JoinAct", false },
    { "join", "JoinAct", "JoinAct", true },
    { "signing", "AlipaySign", "AlipaySign", true },
};

} // namespace

TEST_P(InfoEditStraggler, EndsTheStepWithoutANoticeAndLeavesTheNextLoginAlone)
{
    const StragglerRow& row = GetParam();
    const QString held = QString::fromUtf8(row.held);
    const QString next = QString::fromUtf8(row.next);
    scriptJoin();
    scriptSigning(QStringLiteral("O-1"), QStringLiteral("0.10"));
    // A bare errorcode 1, the expired code, held for 1000 ms. In the join row the second JoinAct
    // goes on to Paying, so this reply serves only the held request.
    server.enqueueReply(held, ScriptedReply{ .body = R"({"errorcode":1})", .delayMs = 1000 });
    if (row.submitted) {
        open(moneyActivity("0.1"), QStringLiteral("real_name,phone"));
        fillContacts();
        tapSubmit();
    } else {
        push(moneyActivity("0.1"));
    }
    ASSERT_TRUE(server.waitForRequests(held, 1));
    // The form waits for the step asked under the first session; the next user logs in.
    ASSERT_TRUE(hudShowing());
    // The held request went out under the first session's token.
    ASSERT_EQ(server.lastRequest(held).params.value("se"), "SESSION-TOKEN");
    // The next user logs in while the step's reply is still held.
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));

    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(screen);
    // The form is Editing again with its spinner gone, and the new session and the top screen stay
    // as they were.
    EXPECT_EQ(screen->state(), State::Editing) << InfoEditViewController::stateName(screen->state()).toStdString();
    EXPECT_TRUE(waitForHudGone());
    EXPECT_EQ(LoginInfo::sharedInstance().session(), "S-B");
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    EXPECT_FALSE(toasts().contains("请重新登录"));
    EXPECT_EQ(frame->stack(0)->topViewController(), screen.data());
    EXPECT_TRUE(payFinishes().isEmpty());
    EXPECT_EQ(payment()->shownSheet(), nullptr);
    EXPECT_FALSE(toasts().contains("网络好像开小差了~")) << "the reply belongs to a session that is over";
    if (row.submitted) {
        EXPECT_EQ(form()->nameTF()->text(), "张小星") << "the input stays";
    } else {
        // The default rows, as after any failure of the required fields.
        for (const TextField* field : { form()->nameTF(), form()->phoneTF(), form()->addressTF(), form()->idCardTF(), form()->notesTF() })
            EXPECT_NE(field, nullptr);
    }
    // The late reply changed nothing of the record: a join confirmed before it stands.
    EXPECT_EQ(record->actJoinID, held == "AlipaySign" ? "J9" : "(null)");

    // The submit is usable again, under the next user's session.
    fillAllContacts();
    // Counted before the submit, because the join row has already sent one JoinAct.
    const int before = server.requestCount(next);
    tapSubmit();
    ASSERT_TRUE(server.waitForRequests(next, before + 1));
    EXPECT_EQ(server.lastRequest(next).params.value("se"), "S-B");
    // Required fields: 0 + 1 = 1 join. Join: 1 + 1 = 2. Signing: still the single join J9.
    EXPECT_EQ(joinCount(server), held == "AlipaySign" ? 1 : before + 1);
    EXPECT_TRUE(waitForState(State::Paying));
}

INSTANTIATE_TEST_SUITE_P(Steps, InfoEditStraggler, testing::ValuesIn(kStragglerRows), RowNamed());

TEST_F(InfoEditScreenTest, SubmitEndsTheQuantitysEditingFirst)
{
    scriptJoin();
    open(freeActivity(), QString());
    TextField* quantity = form()->numTF();
    // The quantity field is editing and then emptied. The submit still sends a ticket count of 1
    // and shows no quantity toast.
    ASSERT_TRUE(quantity->becomeFirstResponder());
    quantity->lineEdit()->selectAll();
    QTest::keyClick(quantity->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(quantity->text(), "");
    // The keyboard covers the bar; a button that takes the touch all the same sees the field empty.
    tapThroughWindow(form()->submitBtn());
    ASSERT_TRUE(server.waitForRequests("JoinAct", 1));
    EXPECT_EQ(server.lastRequest("JoinAct").params.value("ticketCount"), "1");
    EXPECT_FALSE(toasts().contains("购买数量不能少于1!"));
}

TEST_F(InfoEditScreenTest, ASubmitWhilePayingJoinsAgainAndTheAbandonedPaymentIsNotTakenForTheNewOne)
{
    scriptJoin();
    scriptSigning(QStringLiteral("O-1"), QStringLiteral("0.10"));
    open(moneyActivity("0.1"), QString());
    tapSubmit();
    ASSERT_TRUE(waitForState(State::Paying));
    ASSERT_NE(payment()->shownSheet(), nullptr);

    // The second signing answers a new order, O-2.
    scriptSigning(QStringLiteral("O-2"), QStringLiteral("0.10"));
    // Back from the payment without ending it, the user taps the button beneath it again.
    QTest::mouseClick(form()->submitBtn(), Qt::LeftButton);
    // Submitting again while Paying starts a new join, which carries the existing join id J9.
    EXPECT_EQ(screen->state(), State::Joining);
    ASSERT_TRUE(waitForState(State::Paying));
    EXPECT_EQ(server.requestCount("JoinAct"), 2);
    EXPECT_EQ(server.lastRequest("JoinAct").params.value("actJoinId"), "J9");
    ASSERT_EQ(payFinishes().size(), 1) << "the first payment ended as cancelled when the second began";
    EXPECT_EQ(payFinishes().first().value("responseCode").toString(), LocalPaymentClient::kCancelledStatus);
    // The abandoned first payment is never reported.
    EXPECT_EQ(server.requestCount("ActPayBack"), 0);

    // Paying on the second sheet reports O-2 with success, not the first order.
    ASSERT_TRUE(payment()->answer(LocalPaymentClient::Answer::Pay));
    ASSERT_TRUE(waitForClosed());
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_EQ(server.requestCount("ActPayBack"), 1);
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("orderNo"), "O-2");
    EXPECT_EQ(server.lastRequest("ActPayBack").params.value("responseCode"), "9000");
}

TEST_F(InfoEditScreenTest, LeavingByTheStackDuringTheJoinEndsItAsTheBackButtonDoes)
{
    server.setReply("JoinAct", envelopeReply(0, QJsonObject{ { "actJoinId", "J1" } }, {}, 1500));
    open(freeActivity(), QString());
    tapSubmit();
    ASSERT_TRUE(server.waitForRequests("JoinAct", 1));
    // The swipe from the edge pops the screen without its back button.
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return !screen; }));
    EXPECT_TRUE(waitForHudGone());
    // The same outcome as the back button: the network-trouble toast, the spinner gone, and no
    // notice.
    EXPECT_TRUE(toasts().contains("网络好像开小差了~"));
    EXPECT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(payFinishes().isEmpty());
}

TEST_F(InfoEditScreenTest, TheTasksScreenOnTopLeavesTheStepRunning)
{
    ScopedScreenFactory tasks(Destination::TaskList, [](const Route&) { return new ViewController; });
    // The 300 ms delay keeps the join running while the task screen is pushed on top.
    server.setReply("JoinAct", envelopeReply(0, QJsonObject{ { "actJoinId", "J1" } }, {}, 300));
    open(freeActivity(), QString());
    tapSubmit();
    ASSERT_EQ(screen->state(), State::Joining);
    tapView(form()->moreIntegralBtn());
    ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->topViewController() != screen.data(); }));
    EXPECT_EQ(screen->state(), State::Joining) << "covered, not left";
    EXPECT_FALSE(toasts().contains("网络好像开小差了~"));
    // The join still ends and posts its notice while the form is covered.
    ASSERT_TRUE(waitUntil([this] { return payFinishes().size() == 1; }));
}
