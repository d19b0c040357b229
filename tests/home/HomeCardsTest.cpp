// The home screen's cards and rows: places filled and hidden, the card's title lines, the count
// label and the channel halves.
#include <gtest/gtest.h>

#include "content/news/records/NewsTypeModel.h"
#include "content/stars/records/StarModel.h"
#include "core/records/RecommendModel.h"
#include "home/cards/HardStarCell.h"
#include "home/cards/HistoryStarTrailCell.h"
#include "home/cards/NewsListCategoryCell.h"
#include "home/cards/RecommendStarTrailCell.h"
#include "home/cards/RecommendStarTrailView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QJsonObject>

namespace {

// Builds a star record from a dictionary, using the name as its id too; the trail count is what
// the cell's count label shows.
StarModel star(const QString& name, int trails)
{
    return StarModel::instanceFromDict(QJsonObject{ { "starInfoId", name }, { "starName", name }, { "trailCount", trails } });
}

TEST(HomeCardsTest, TwoHardStarsFillLeftAndCentreAndHideTheRightPlace)
{
    HardStarCell cell;
    // Filling first with three stars and then with two checks that the second fill hides the right
    // place the first fill showed.
    cell.setValueForHardStarCellWithAry({ star("甲", 3), star("乙", 4), star("丙", 5) });
    cell.setValueForHardStarCellWithAry({ star("丁", 1), star("戊", 2) });
    EXPECT_EQ(cell.leftNameLab()->text(), QStringLiteral("丁"));
    // The centre label puts 行程数 before the second star's count, 2.
    EXPECT_EQ(cell.centerNumLab()->text(), QStringLiteral("行程数2"));
    EXPECT_FALSE(cell.centerBtn()->isHidden());
    EXPECT_TRUE(cell.rightBtn()->isHidden());
    EXPECT_TRUE(cell.rightNameLab()->isHidden());
    EXPECT_TRUE(cell.rightNumLab()->isHidden());
    // The hidden right button keeps its tag of 102.
    EXPECT_EQ(cell.rightBtn()->tag(), 102);

    cell.setValueForHardStarCellWithAry({}); // an empty list leaves the row as it was
    EXPECT_EQ(cell.leftNameLab()->text(), QStringLiteral("丁"));
}

TEST(HomeCardsTest, OnePastReviewHidesTheRightPlace)
{
    HistoryStarTrailCell cell;
    cell.setValueForHistoryStarTrailCellWithAry({ RecommendModel::instanceFromDict(QJsonObject{ { "title", "往期" } }) });
    EXPECT_EQ(cell.leftTitleLab()->text(), QStringLiteral("往期"));
    EXPECT_TRUE(cell.rightBtn()->isHidden());
    EXPECT_TRUE(cell.rightTitleLab()->isHidden());
}

TEST(HomeCardsTest, TheCardsTitleTakesOneLineOrStopsAtTwo)
{
    // Only the origin of the given rectangle is kept; the card sets its own size of 355 by 103.
    RecommendStarTrailView card(QRectF(10, 20, 0, 0));
    EXPECT_EQ(card.frame(), QRectF(10, 20, 355, 103));
    StarTrailModel trip = StarTrailModel::instanceFromDict(QJsonObject{ { "title", "短" }, { "starIds", "叶书遥" }, { "city", "广州" } });
    card.setValueForRecommendStarTrailView(trip);
    // The height of a one-character title is the measure for the two-line checks below.
    const double oneLine = card.titleLab()->frameHeight();
    EXPECT_EQ(card.nameLab()->text(), QStringLiteral("叶书遥"));
    EXPECT_EQ(card.addressLab()->text(), QStringLiteral("广州"));

    // Eighty copies of one character are too long for the card, so the title must grow to about
    // two lines (between 1.5 and 2.5 single-line heights) and truncate the rest.
    trip.title = QString(80, QChar(0x884C));
    card.setValueForRecommendStarTrailView(trip);
    EXPECT_GT(card.titleLab()->frameHeight(), 1.5 * oneLine);
    EXPECT_LT(card.titleLab()->frameHeight(), 2.5 * oneLine);
    EXPECT_TRUE(card.titleLab()->isTruncatingText());

    card.setValueForRecommendStarTrailView(std::nullopt); // no trip: the card keeps its content
    // The title is still the long one from the last fill.
    EXPECT_EQ(card.titleLab()->text(), trip.title);
}

TEST(HomeCardsTest, TheCountShowsLargeOverWantToFollow)
{
    RecommendStarTrailCell cell;
    cell.setValueForCell(StarTrailModel::instanceFromDict(QJsonObject{ { "title", "t" }, { "collectCount", 12 } }));
    const AttributedString count = cell.attentionNumLab()->attributedText();
    // Number and word share one attributed string on two lines; index 0 lies in "12" at 18 points
    // and index 3, the first character after "12\n", at 12 points.
    EXPECT_EQ(count.text(), QStringLiteral("12\n想追"));
    EXPECT_EQ(count.attributesAt(0).fontSize, 18);
    EXPECT_EQ(count.attributesAt(3).fontSize, 12);
}

TEST(HomeCardsTest, AChannelHalfSetsItsColourOnEveryFillAndAnOddRowClearsTheRightHalf)
{
    NewsListCategoryCell cell;
    NewsTypeModel more = NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "more" }, { "newsTypeName", "更多频道" } });
    NewsTypeModel plain = NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "c1" }, { "newsTypeName", "娱乐" } });
    cell.setLeftItemValueForCell(plain);
    // The more-channels entry takes the highlight colour; refilling the same half with an ordinary
    // channel must put the ordinary colour back.
    cell.setRightItemValueForCell(more);
    EXPECT_EQ(cell.rightLab()->text(), QStringLiteral("#更多频道"));
    EXPECT_EQ(cell.rightLab()->textColor(), QColor(218, 68, 21));
    cell.setRightItemValueForCell(plain); // reused for an ordinary channel
    EXPECT_EQ(cell.rightLab()->textColor(), QColor(20, 20, 20));
    // Clearing the right half hides its button and empties its label, while the left half keeps
    // its text.
    cell.clearRightItem();
    EXPECT_TRUE(cell.rightBtn()->isHidden());
    EXPECT_TRUE(cell.rightLab()->text().isEmpty());
    EXPECT_EQ(cell.leftLab()->text(), QStringLiteral("#娱乐"));
}

} // namespace
