// The compact activity row: its frames, the title in one or two lines, the count at the right edge.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <cmath>

#include "content/activities/cells/CorrelationActivityCell.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

namespace {

// One line of the title as a title label lays it out.
double titleLineHeight()
{
    // The height of a one-glyph label at the title's 15-point size counts as one title line, so
    // the expected heights follow the font in use and not a fixed number.
    Label label;
    label.setFontSize(15);
    label.setText(QStringLiteral("国"));
    return label.sizeThatFits(QSizeF(0, 0)).height();
}

// One title case: the text given to the model, the number of lines the label must show, and
// whether it must cut the text.
struct TitleRow
{
    const char* name;
    const char* title;
    int lines;
    bool cut;
};

class CorrelationTitle : public testing::TestWithParam<TitleRow>
{
};

// The label shows at most two lines. Three newline-separated lines show two and truncate, and an
// empty title shows none.
const TitleRow kTitleRows[] = {
    { "one line", "观影团", 1, false },
    { "two lines", "第一行\n第二行", 2, false },
    { "three lines shown in two", "一\n二\n三", 2, true },
    { "no title", "", 0, false },
};

} // namespace

TEST_P(CorrelationTitle, TheTitleTakesItsLinesFromTheTop)
{
    CorrelationActivityCell cell;
    cell.setValueForCellWithModel(ActivityModel::instanceFromDict(QJsonObject{ { "title", QString::fromUtf8(GetParam().title) } }));
    EXPECT_DOUBLE_EQ(cell.titleLab()->top(), 10);
    // The expected height is lines times one line, rounded up to whole points. Subtracting 1e-6
    // keeps a product that is already whole, say 2 × 18 = 36.0000000001, from rounding up to 37.
    EXPECT_NEAR(cell.titleLab()->frameHeight(), std::ceil(GetParam().lines * titleLineHeight() - 1e-6), 1e-6);
    EXPECT_EQ(cell.titleLab()->visibleLineCount(), GetParam().lines);
    EXPECT_EQ(cell.titleLab()->isTruncatingText(), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(Titles, CorrelationTitle, testing::ValuesIn(kTitleRows), RowNamed());

TEST(CorrelationActivityCellTest, FramesAndTextsOnA375PointScreen)
{
    ScreenSize screen(375, 667);
    CorrelationActivityCell cell(QLatin1String(CorrelationActivityCell::kReuseIdentifier));
    cell.setValueForCellWithModel(ActivityModel::instanceFromDict(QJsonObject{
        { "title", "观影团" }, { "actBeginTime", "2016-05-01 19:30" }, { "collectCount", 556 }, { "province", "四川" }, { "city", "成都" } }));

    // The image sits 10 in and is 126 wide, so the text column starts at 10 + 126 + 10 = 146. It
    // ends 8 short of 375, so it is 221 wide. The date and address labels start 20 further, at
    // 166, past the 14-point icon.
    EXPECT_EQ(cell.frame(), QRectF(0, 0, 375, 100));
    EXPECT_EQ(cell.imgView()->frame(), QRectF(10, 10, 126, 80));
    EXPECT_DOUBLE_EQ(cell.titleLab()->left(), 146);
    EXPECT_DOUBLE_EQ(cell.titleLab()->frameWidth(), 221);
    EXPECT_EQ(cell.dateLab()->frame(), QRectF(166, 52, 201, 14));
    EXPECT_EQ(cell.addressIconImg()->frame(), QRectF(146, 73, 14, 14));
    EXPECT_EQ(cell.addressLab()->frame(), QRectF(166, 73, 120, 14));
    EXPECT_EQ(cell.dateLab()->text(), QStringLiteral("2016-05-01 19:30"));
    EXPECT_EQ(cell.attentionNumLab()->text(), QStringLiteral("556人想追"));

    // The count ends 10 points from the row's edge, as wide as its text at 14 points.
    const double width = TextMetrics::singleLineWidth(QStringLiteral("556人想追"), 14);
    EXPECT_GT(width, 0);
    // With a text width of, say, 60, the frame starts at 375 − 60 − 10 = 305.
    EXPECT_EQ(cell.attentionNumLab()->frame(), QRectF(375 - width - 10, 73, width, 14));
    EXPECT_EQ(cell.attentionNumLab()->textAlignment(), Qt::AlignRight);
}

TEST(CorrelationActivityCellTest, AReusedRowKeepsNothingOfTheActivityBefore)
{
    CorrelationActivityCell cell;
    cell.setValueForCellWithModel(ActivityModel::instanceFromDict(QJsonObject{ { "title", "第一行\n第二行" }, { "actBeginTime", "05-01" },
        { "collectCount", 5 }, { "province", "广东" }, { "city", "深圳" }, { "actInfoType", 8 } }));
    // The second model carries only an id, so every field the first one set must be cleared and
    // not kept.
    cell.setValueForCellWithModel(ActivityModel::instanceFromDict(QJsonObject{ { "actInfoId", 2 } }));
    EXPECT_EQ(cell.titleLab()->text(), QString());
    EXPECT_DOUBLE_EQ(cell.titleLab()->frameHeight(), 0);
    EXPECT_EQ(cell.dateLab()->text(), QString());
    EXPECT_EQ(cell.addressLab()->text(), QString());
    // Without a count, the label shows "(null)" before the suffix, so the earlier 5 does not
    // remain.
    EXPECT_EQ(cell.attentionNumLab()->text(), QStringLiteral("(null)人想追"));
}
