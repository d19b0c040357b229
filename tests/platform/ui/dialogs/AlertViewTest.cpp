/*
 * Checks AlertView: button indices with cancel first, delegate reports with the alert's tag, a
 * single report per alert, side-by-side and stacked layouts, the full-window cover with a centred
 * card, dismissal from code, and AlertController's mapping of actions to buttons. Each layout row
 * is paired with each of its button indices, so each button of each layout is tapped once in a
 * test of its own. visibleAlerts() lists the alerts shown, in the order they were shown.
 */
#include "../input/ActiveWindow.h"

#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/AlertView.h"

#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

struct RecordingDelegate : QObject, AlertViewDelegate
{
    // The click is stored with the alert's tag, so the test can tell which alert reported it.
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override { clicks.append({ alert->tag(), index }); }
    void alertViewDidDismissWithButtonIndex(AlertView*, int index) override { dismissals.append(index); }

    QList<QPair<int, int>> clicks; // tag, index
    QList<int> dismissals;
};

using AlertViewTest = ActiveWindowTest;

// cancelIndex is -1 without a cancel title, and firstOther is -1 when there are no others.
struct AlertLayout
{
    const char* name;
    QString cancel;
    QStringList others;
    QStringList titlesByIndex;
    int cancelIndex;
    int firstOther;
};

// One row per layout and button tapped.
struct AlertTap
{
    AlertLayout layout;
    int tapped;
};

// The layouts hold 2, 1, 3 and 1 titles, giving 7 rows.
std::vector<AlertTap> alertTaps()
{
    const AlertLayout layouts[] = {
        { "cancel and one other", "取消", { "确定" }, { "取消", "确定" }, 0, 1 },
        { "one other without cancel", "", { "确定" }, { "确定" }, -1, 0 },
        { "cancel and two others", "取消", { "查看", "分享" }, { "取消", "查看", "分享" }, 0, 1 },
        { "cancel alone", "取消", {}, { "取消" }, 0, -1 },
    };
    std::vector<AlertTap> taps;
    for (const AlertLayout& layout : layouts) {
        for (int tapped = 0; tapped < layout.titlesByIndex.size(); ++tapped)
            taps.push_back({ layout, tapped });
    }
    return taps;
}

class AlertViewTapTest : public ActiveWindowTest, public ::testing::WithParamInterface<AlertTap>
{
};

TEST_P(AlertViewTapTest, ButtonIndicesPutTheCancelButtonFirst)
{
    const AlertLayout& c = GetParam().layout;
    const int tapped = GetParam().tapped;
    RecordingDelegate delegate;
    const auto alert = std::make_unique<AlertView>(QString(), QStringLiteral("请更新新版本"), &delegate, c.cancel, c.others);
    // The tag 101 must come back in the click pair, which proves the report names this alert.
    alert->setTag(101);
    EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
    EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
    alert->show();
    ASSERT_EQ(AlertView::visibleAlerts(), QList<AlertView*>{ alert.get() });
    for (int i = 0; i < c.titlesByIndex.size(); ++i)
        EXPECT_EQ(alert->buttonAtIndex(i)->text(), c.titlesByIndex.at(i));

    QTest::mouseClick(alert->buttonAtIndex(tapped), Qt::LeftButton);
    EXPECT_EQ(delegate.clicks, (QList<QPair<int, int>>{ { 101, tapped } }));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    alert->dismissWithClickedButtonIndex(0, false); // gone already: no second report
    EXPECT_EQ(delegate.clicks.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AlertViewTapTest, ::testing::ValuesIn(alertTaps()),
    [](const ::testing::TestParamInfo<AlertTap>& info) { return rowName(info.param.layout.name) + "_Tap" + std::to_string(info.param.tapped); });

TEST_F(AlertViewTest, TwoButtonsStandSideBySideMoreAreStackedWithCancelAtTheBottom)
{
    // No delegate is passed, since nothing in this test is tapped.
    auto* pair = new AlertView(QStringLiteral("提示"), QStringLiteral("收到一条消息！"), nullptr, "取消", { "查看" });
    pair->show();
    const QRect cancel = pair->buttonAtIndex(0)->geometry();
    const QRect view = pair->buttonAtIndex(1)->geometry();
    // With two buttons they share one row, with cancel on the left.
    EXPECT_EQ(cancel.y(), view.y());
    EXPECT_LT(cancel.x(), view.x());

    auto* stack = new AlertView(QString(), QStringLiteral("m"), nullptr, "取消", { "一", "二" });
    stack->show();
    EXPECT_EQ(AlertView::visibleAlerts(), (QList<AlertView*>{ pair, stack }));
    // With three buttons they stack: the others at indices 1 and 2 in order, and cancel, index 0,
    // at the bottom.
    EXPECT_LT(stack->buttonAtIndex(1)->y(), stack->buttonAtIndex(2)->y());
    EXPECT_LT(stack->buttonAtIndex(2)->y(), stack->buttonAtIndex(0)->y());

    // The alert covers the whole window, its card centred, and it stays until a button is tapped.
    EXPECT_EQ(stack->geometry(), window->rect());
    EXPECT_NEAR(stack->panelRect().center().x(), 375 / 2.0, 1);
    EXPECT_NEAR(stack->panelRect().center().y(), 667 / 2.0, 1);
    delete pair;
    delete stack;
}

TEST_F(AlertViewTest, DismissedInCodeItReportsNoClickAndDeletesItself)
{
    RecordingDelegate delegate;
    QPointer<AlertView> alert = new AlertView(QString(), QStringLiteral("m"), &delegate, "取消", { "确定" });
    alert->show();
    // A dismissal from code reports no click. With true it goes away over time and then deletes
    // itself, so the QPointer is awaited.
    alert->dismissWithClickedButtonIndex(1, true);
    EXPECT_TRUE(delegate.clicks.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return alert.isNull(); }));
    // Only the dismissal callback hears of the index, and it hears once.
    EXPECT_EQ(delegate.dismissals, QList<int>{ 1 });
}

TEST_F(AlertViewTest, ControllerRunsTheHandlerOfTheTappedAction)
{
    QStringList ran;
    auto* controller = new AlertController(QStringLiteral("提示"), QStringLiteral("确定退出当前账号？"), AlertController::Style::Alert);
    controller->addAction(AlertAction::actionWithTitle("确定", AlertAction::Style::Default, [&ran] { ran << "确定"; }));
    controller->addAction(AlertAction::actionWithTitle("取消", AlertAction::Style::Cancel, [&ran] { ran << "取消"; }));
    // A second cancel action is not added, so only two actions remain.
    controller->addAction(AlertAction::actionWithTitle("再取消", AlertAction::Style::Cancel));
    EXPECT_EQ(controller->actions().size(), 2) << "one cancel action only";
    controller->presentInView(window.get());

    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    // The controller's indices follow the order the actions were added, so "确定" is index 0 and
    // "取消" index 1. Even so, cancel is laid out on the left.
    EXPECT_LT(alert->buttonAtIndex(1)->x(), alert->buttonAtIndex(0)->x()) << "cancel on the left";
    // Tapping index 0 runs only the handler of the first action added.
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{ "确定" });
    delete alert;
}

} // namespace
