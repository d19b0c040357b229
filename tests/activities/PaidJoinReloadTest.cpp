// An activity paid for from its own page: once the payment is reported, the page shows the join.
#include "ActivityDetailScreen.h"

#include "activities/apply/InfoEditView.h"
#include "activities/apply/InfoEditViewController.h"
#include "activities/detail/ActivityDetailView.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/widgets/Button.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"

namespace {

// Action names the fake server matches requests on: the detail load and the payment report.
const QString kDetail = QStringLiteral("QueryActDetail");
const QString kReport = QStringLiteral("ActPayBack");

class PaidJoinReloadTest : public ActivityDetailScreen
{
protected:
    void TearDown() override
    {
        // Resets the shared payment client before the base fixture tears down, so this test's
        // scripted answer does not reach the next test.
        payment()->reset();
        ActivityDetailScreen::TearDown();
    }
    static LocalPaymentClient* payment() { return static_cast<LocalPaymentClient*>(PaymentClient::shared()); }

    // Scans recorded requests from the newest back: for [detail, report, detail], the detail's
    // index is 2 and the report's is 1; -1 when the action never came.
    int lastIndexOf(const QString& action) const
    {
        const QList<RecordedRequest> all = server.requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            if (all.at(i).action == action)
                return int(i);
        }
        return -1;
    }
};

} // namespace

TEST_F(PaidJoinReloadTest, AfterThePaymentIsReportedThePageShowsTheJoin)
{
    // While this object lives, the InfoEdit destination builds its screen from the detail model
    // carried in the route's extras.
    ScopedScreenFactory form(Destination::InfoEdit, [](const Route& route) {
        auto* screen = new InfoEditViewController;
        screen->setActDetailModel(route.extras.records.value<std::shared_ptr<ActDetailModel>>());
        return screen;
    });
    const QJsonObject open = detail({ { "isFee", 1 }, { "rmb", "199" } });
    scriptEverySection();
    server.setReply(kDetail, envelope(open));
    push();
    ASSERT_TRUE(waitForFollowUps());
    const QString offered = view()->joinBtn()->title(Button::Normal);
    ASSERT_NE(offered, "已参加");

    server.setReply(QStringLiteral("JoinWriteInfo"), envelope(QJsonObject{ { "optionMap", "" } }));
    server.setReply(QStringLiteral("JoinAct"), envelope(QJsonObject{ { "actJoinId", "J1" } }));
    server.setReply(QStringLiteral("AlipaySign"),
        envelope(QJsonObject{ { "orderInfo", R"(out_trade_no="O-1"&subject="入场券"&total_fee="199.00")" }, { "orderNo", "O-1" } }));
    // The report takes its time; the server counts the join as made only once it has it.
    server.setReply(kReport, envelope(QJsonObject(), 0, 400));
    // The next detail load still answers unjoined; only later loads carry joinStatus 2, so the
    // title can change only through a later load.
    server.enqueueReply(kDetail, envelope(open));
    server.setReply(kDetail, envelope(detail({ { "isFee", 1 }, { "rmb", "199" }, { "joinStatus", 2 } })));
    // The local payment client answers Pay without asking anyone.
    payment()->setScriptedAnswer(LocalPaymentClient::Answer::Pay);

    tapView(view()->joinBtn());
    QPointer<InfoEditViewController> apply;
    // QPointer goes null if the apply screen is destroyed while waiting.
    ASSERT_TRUE(waitUntil([&] {
        apply = qobject_cast<InfoEditViewController*>(frame->stack(0)->topViewController());
        return apply && apply->state() == InfoEditViewController::State::Editing;
    }));
    ASSERT_TRUE(waitForHudGone());
    tapView(apply->infoEditView()->submitBtn());

    ASSERT_TRUE(server.waitForRequests(kReport, 1));
    // Back on the detail screen before its button is read.
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() == screen.data(); }));
    ASSERT_TRUE(waitUntil([&] { return view()->joinBtn()->title(Button::Normal) == "已参加"; }));
    // Compares positions in the recorded order: a detail load must come after the last report.
    EXPECT_GT(lastIndexOf(kDetail), lastIndexOf(kReport)) << "the page is loaded again after the report";
    EXPECT_FALSE(view()->joinBtn()->isEnabled());
}
