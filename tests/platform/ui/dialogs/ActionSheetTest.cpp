#include "../input/ActiveWindow.h"

#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/AlertController.h"

#include <QPushButton>
#include <QTest>

namespace {

struct RecordingDelegate : ActionSheetDelegate
{
    void actionSheetClickedButtonAtIndex(ActionSheet*, int index) override { clicks.append(index); }
    QList<int> clicks;
};

using ActionSheetTest = ActiveWindowTest;

TEST_F(ActionSheetTest, DestructiveComesFirstAndCancelLast)
{
    struct Case
    {
        QString destructive;
        QStringList others;
        QStringList titlesByIndex;
        int destructiveIndex;
        int cancelIndex;
    };
    const Case cases[] = {
        {"", {"拍照", "从相册选择"}, {"拍照", "从相册选择", "取消"}, -1, 2},
        {"", {"从相册选择"}, {"从相册选择", "取消"}, -1, 1},
        {"删除", {"保存"}, {"删除", "保存", "取消"}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titlesByIndex.join(',').toStdString());
        for (int tapped = 0; tapped < c.titlesByIndex.size(); ++tapped) {
            RecordingDelegate delegate;
            auto* sheet = new ActionSheet(QString(), &delegate, "取消", c.destructive, c.others);
            EXPECT_EQ(sheet->destructiveButtonIndex(), c.destructiveIndex);
            EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex);
            sheet->showInView(window.get());
            ASSERT_EQ(ActionSheet::visibleSheets(), QList<ActionSheet*>{sheet});
            for (int i = 0; i < c.titlesByIndex.size(); ++i)
                EXPECT_EQ(sheet->buttonAtIndex(i)->text(), c.titlesByIndex.at(i));
            QTest::mouseClick(sheet->buttonAtIndex(tapped), Qt::LeftButton);
            EXPECT_EQ(delegate.clicks, QList<int>{tapped});
            EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
            delete sheet;
        }
    }
}

TEST_F(ActionSheetTest, SlidesUpToTheBottomAndATapOutsideCancels)
{
    RecordingDelegate delegate;
    auto* sheet = new ActionSheet(QString(), &delegate, "取消", {}, {"拍照", "从相册选择"});
    sheet->showInView(window.get());
    EXPECT_GE(sheet->panelRect().top(), 667 - ActionSheet::kButtonHeight) << "starts below its resting place";
    QTRY_COMPARE_WITH_TIMEOUT(sheet->panelRect().bottom(), 667.0 - ActionSheet::kMargin, 2000);
    // The cancel card lies under the choices.
    EXPECT_GT(sheet->buttonAtIndex(2)->mapTo(sheet, QPoint()).y(), sheet->buttonAtIndex(1)->mapTo(sheet, QPoint()).y());

    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(delegate.clicks, QList<int>{2});
    delete sheet;
}

TEST_F(ActionSheetTest, ControllerSheetKeepsTheActionOrder)
{
    QStringList ran;
    auto* controller = new AlertController(QString(), QStringLiteral("头像获取"), AlertController::Style::ActionSheet);
    for (const QString& title : {QStringLiteral("从图库获取"), QStringLiteral("从相册获取")})
        controller->addAction(AlertAction::actionWithTitle(title, AlertAction::Style::Default, [&ran, title] { ran << title; }));
    controller->addAction(AlertAction::actionWithTitle("取消", AlertAction::Style::Cancel, [&ran] { ran << "取消"; }));
    controller->presentInView(window.get());

    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    ActionSheet* sheet = ActionSheet::visibleSheets().first();
    EXPECT_EQ(sheet->message(), QStringLiteral("头像获取"));
    QTest::mouseClick(sheet->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"从相册获取"});
    delete sheet;
}

} // namespace
