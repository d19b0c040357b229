/*
 * Checks ActionSheet: its button order and indices, its delegate reports, its slide-up placement,
 * and AlertController building a sheet from its actions. Every layout row is paired with each of
 * its button indices, so each button of each layout is tapped once in a test of its own. Tests run
 * in ActiveWindowTest's window. visibleSheets() lists the sheets shown, and a tap must take the
 * sheet off that list.
 */
#include "../input/ActiveWindow.h"

#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/AlertController.h"

#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

struct RecordingDelegate : ActionSheetDelegate
{
    // The delegate keeps indices in the order they were reported, so one tap must leave exactly
    // one entry.
    void actionSheetClickedButtonAtIndex(ActionSheet*, int index) override { clicks.append(index); }
    QList<int> clicks;
};

using ActionSheetTest = ActiveWindowTest;

// titlesByIndex gives the title expected at each index, and a destructiveIndex of -1 means the
// sheet has no destructive button.
struct SheetLayout
{
    const char* name;
    QString destructive;
    QStringList others;
    QStringList titlesByIndex;
    int destructiveIndex;
    int cancelIndex;
};

// One row per layout and button tapped.
struct SheetTap
{
    SheetLayout layout;
    int tapped;
};

// The three layouts hold 3, 2 and 3 titles, giving 8 rows, one per button.
std::vector<SheetTap> sheetTaps()
{
    const SheetLayout layouts[] = {
        { "two choices", "", { "拍照", "从相册选择" }, { "拍照", "从相册选择", "取消" }, -1, 2 },
        { "one choice", "", { "从相册选择" }, { "从相册选择", "取消" }, -1, 1 },
        { "destructive and one other", "删除", { "保存" }, { "删除", "保存", "取消" }, 0, 2 },
    };
    std::vector<SheetTap> taps;
    for (const SheetLayout& layout : layouts) {
        for (int tapped = 0; tapped < layout.titlesByIndex.size(); ++tapped)
            taps.push_back({ layout, tapped });
    }
    return taps;
}

class ActionSheetTapTest : public ActiveWindowTest, public ::testing::WithParamInterface<SheetTap>
{
};

TEST_P(ActionSheetTapTest, DestructiveComesFirstAndCancelLast)
{
    const SheetLayout& c = GetParam().layout;
    const int tapped = GetParam().tapped;
    RecordingDelegate delegate;
    // An empty destructive title gives no destructive button, as the -1 rows expect, and the
    // cancel button always comes last.
    const auto sheet = std::make_unique<ActionSheet>(QString(), &delegate, "取消", c.destructive, c.others);
    EXPECT_EQ(sheet->destructiveButtonIndex(), c.destructiveIndex);
    EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex);
    sheet->showInView(window.get());
    ASSERT_EQ(ActionSheet::visibleSheets(), QList<ActionSheet*>{ sheet.get() });
    for (int i = 0; i < c.titlesByIndex.size(); ++i)
        EXPECT_EQ(sheet->buttonAtIndex(i)->text(), c.titlesByIndex.at(i));
    // A tap reports its index to the delegate once and takes the sheet off the visible list.
    QTest::mouseClick(sheet->buttonAtIndex(tapped), Qt::LeftButton);
    EXPECT_EQ(delegate.clicks, QList<int>{ tapped });
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
}

// Each test name joins the layout's row name with the tapped index, so rows of the same layout
// stay apart.
INSTANTIATE_TEST_SUITE_P(Layouts, ActionSheetTapTest, ::testing::ValuesIn(sheetTaps()),
    [](const ::testing::TestParamInfo<SheetTap>& info) { return rowName(info.param.layout.name) + "_Tap" + std::to_string(info.param.tapped); });

TEST_F(ActionSheetTest, SlidesUpToTheBottomAndATapOutsideCancels)
{
    RecordingDelegate delegate;
    auto* sheet = new ActionSheet(QString(), &delegate, "取消", {}, { "拍照", "从相册选择" });
    sheet->showInView(window.get());
    // In the 667-high window, the panel must start no higher than one button height above the
    // bottom edge.
    EXPECT_GE(sheet->panelRect().top(), 667 - ActionSheet::kButtonHeight) << "starts below its resting place";
    // The panel comes to rest with its bottom kMargin above the window's bottom. On failure the
    // bottom it reached is printed.
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(sheet->panelRect().bottom(), 667.0 - ActionSheet::kMargin); })) << sheet->panelRect().bottom();
    // The cancel card lies under the choices.
    EXPECT_GT(sheet->buttonAtIndex(2)->mapTo(sheet, QPoint()).y(), sheet->buttonAtIndex(1)->mapTo(sheet, QPoint()).y());

    // (100, 100) lies above the panel at the bottom, so the tap counts as the cancel button, index
    // 2.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(delegate.clicks, QList<int>{ 2 });
    delete sheet;
}

TEST_F(ActionSheetTest, ControllerSheetKeepsTheActionOrder)
{
    QStringList ran;
    auto* controller = new AlertController(QString(), QStringLiteral("头像获取"), AlertController::Style::ActionSheet);
    for (const QString& title : { QStringLiteral("从图库获取"), QStringLiteral("从相册获取") })
        controller->addAction(AlertAction::actionWithTitle(title, AlertAction::Style::Default, [&ran, title] { ran << title; }));
    controller->addAction(AlertAction::actionWithTitle("取消", AlertAction::Style::Cancel, [&ran] { ran << "取消"; }));
    controller->presentInView(window.get());

    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    ActionSheet* sheet = ActionSheet::visibleSheets().first();
    EXPECT_EQ(sheet->message(), QStringLiteral("头像获取"));
    // Index 1 is the second action added, so the sheet's indices follow the order of addAction.
    QTest::mouseClick(sheet->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{ "从相册获取" });
    delete sheet;
}

} // namespace
