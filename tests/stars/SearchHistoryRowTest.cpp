// The past-keyword row: its text before an owner fills it, and its label and line on a narrow
// and a wide screen.
#include "platform/ui/widgets/Label.h"
#include "stars/cells/MyStarSearchHistoryCell.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

#include <gtest/gtest.h>

namespace {

struct Width
{
    const char* name;
    // Screen width, then the expected label width and line width: 320 gives 250 and 300 (the
    // screen width less 70 and less 20), and 375 gives 305 and 355.
    double screen;
    double label;
    double line;
};

class SearchHistoryRowTest : public testing::TestWithParam<Width>
{
};

const Width kWidths[] = { { "narrow", 320, 250, 300 }, { "wide", 375, 305, 355 } };

TEST_P(SearchHistoryRowTest, LaysOutItsLabelAndLineForTheScreen)
{
    // The row made after this takes its layout from a screen of this width and a height of 568.
    ScreenSize size(GetParam().screen, 568);
    MyStarSearchHistoryCell row;
    // The text the row shows before an owner sets its own.
    EXPECT_EQ(row.historyTitleLabel()->text(), "搜索历史，搜索历史，搜索历史");
    EXPECT_EQ(row.historyTitleLabel()->frame(), QRectF(60, 15, GetParam().label, 15));
    EXPECT_EQ(row.historyTitleLabel()->textColor(), QColor(26, 26, 26));
    // Found by object name.
    auto* line = row.findChild<View*>("historyLine");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frame(), QRectF(10, 44, GetParam().line, 1));
    EXPECT_EQ(row.backgroundColor(), QColor(247, 247, 247));
    // The label takes the text an owner sets and keeps it.
    row.historyTitleLabel()->setText("演唱会");
    EXPECT_EQ(row.historyTitleLabel()->text(), "演唱会");
}

INSTANTIATE_TEST_SUITE_P(Screens, SearchHistoryRowTest, testing::ValuesIn(kWidths), rowName<Width>);

} // namespace
