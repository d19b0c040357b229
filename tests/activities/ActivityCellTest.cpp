// The large activity row: its frames on two screen widths, the place, the tag, the ended mark, the
// count and like mark sized to their texts, and touches falling through the cover to the row.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "content/activities/cells/ActivityCell.h"
#include "content/activities/cells/CorrelationActivityCell.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

namespace {

// Builds each record through ActivityModel::instanceFromDict, so every test feeds the keys the
// server would send instead of setting fields directly.
ActivityModel activity(const QJsonObject& object) { return ActivityModel::instanceFromDict(object); }

// Compares what a widget shows with a named ImageLibrary image, pixel by pixel. The expected image
// is first converted to the shown image's format, so a format difference alone cannot fail the
// match. A name the library cannot load gives false rather than matching an empty picture.
bool sameImage(const QPixmap& shown, const char* name)
{
    const QImage expected = ImageLibrary::imageNamed(QLatin1String(name));
    return !expected.isNull() && shown.toImage() == expected.convertToFormat(shown.toImage().format());
}

} // namespace

// On a 375-wide screen the cover spans the full width at 238 high, and the row is 8 taller (246).
// The title, date, place and count lines sit at fixed tops measured from the top of the cell.
TEST(ActivityCellTest, OnA375PointScreenTheCoverCarriesItsStrip)
{
    ScreenSize screen(375, 667);
    ActivityCell cell(QLatin1String(ActivityCell::kReuseIdentifier));
    cell.setValueForCell(activity({ { "title", "签售会" }, { "actBeginTime", "05-01 19:30" }, { "collectCount", 12 } }));

    EXPECT_DOUBLE_EQ(ActivityCell::rowHeight(), 246);
    EXPECT_DOUBLE_EQ(cell.frameHeight(), 246);
    EXPECT_EQ(cell.imgView()->frame(), QRectF(0, 0, 375, 238));
    EXPECT_EQ(cell.tagImgView()->frame(), QRectF(10, 16, 60, 20));
    EXPECT_EQ(cell.titleLab()->frame(), QRectF(10, 177, 355, 15));
    EXPECT_DOUBLE_EQ(cell.dateLab()->top(), 199);
    EXPECT_DOUBLE_EQ(cell.placeIcon()->top(), 219);
    EXPECT_DOUBLE_EQ(cell.addressLab()->top(), 219);
    EXPECT_DOUBLE_EQ(cell.attentionNumLab()->top(), 217);
    EXPECT_DOUBLE_EQ(cell.attentionBtn()->top(), 217);
    // The place icon is a child of the cover rather than of the cell, so viewWithTag on the cover
    // must find it.
    EXPECT_EQ(cell.imgView()->viewWithTag(ActivityCell::kPlaceIconTag), cell.placeIcon());
}

// The cover height scales with the screen width while keeping its proportions: 238 × 320 / 375 ≈
// 203.09. The row again adds 8, giving ≈ 211.09, and the tolerance absorbs the fraction.
TEST(ActivityCellTest, OnA320PointScreenTheCoverKeepsItsProportions)
{
    ScreenSize screen(320, 568);
    ActivityCell cell;
    EXPECT_NEAR(ActivityCell::coverHeight(), 203.09, 0.005);
    EXPECT_NEAR(ActivityCell::rowHeight(), 211.09, 0.005);
    EXPECT_NEAR(cell.imgView()->frameHeight(), 203.09, 0.005);
}

namespace {

// One case of place wording: the record's keys, the text expected in the large row (ActivityCell)
// and in the compact row (CorrelationActivityCell), and whether the online form is expected.
struct PlaceRow
{
    const char* name;
    QJsonObject object;
    const char* largeRow;
    const char* compactRow;
    bool online;
};

class ActivityPlace : public testing::TestWithParam<PlaceRow>
{
};

// When province and city are equal, the large row writes the name once and the compact row writes
// both. Different names are joined by a space only in the large row. An actInfoType of 8, as a
// number or a string, wins over any place. With no keys, both rows are empty.
const PlaceRow kPlaceRows[] = {
    { "same province and city", { { "province", "北京" }, { "city", "北京" } }, "北京", "北京北京", false },
    { "province and city", { { "province", "广东" }, { "city", "深圳" } }, "广东 深圳", "广东深圳", false },
    { "online whatever the place", { { "province", "广东" }, { "city", "深圳" }, { "actInfoType", 8 } }, "线上活动", "线上活动", true },
    { "online as text", { { "actInfoType", "8" } }, "线上活动", "线上活动", true },
    { "no place", {}, "", "", false },
};

} // namespace

// The same record goes to both cells. The large row marks online by highlighting its place icon;
// the compact row swaps its icon image between kOnlineImage and kPlaceImage.
TEST_P(ActivityPlace, BothRowsWordThePlaceTheirOwnWay)
{
    const ActivityModel a = activity(GetParam().object);
    ActivityCell large;
    large.setValueForCell(a);
    EXPECT_EQ(large.addressLab()->text(), QString::fromUtf8(GetParam().largeRow));
    EXPECT_EQ(large.placeIcon()->isHighlighted(), GetParam().online);

    CorrelationActivityCell compact;
    compact.setValueForCellWithModel(a);
    EXPECT_EQ(compact.addressLab()->text(), QString::fromUtf8(GetParam().compactRow));
    EXPECT_TRUE(sameImage(
        compact.addressIconImg()->image(), GetParam().online ? CorrelationActivityCell::kOnlineImage : CorrelationActivityCell::kPlaceImage));
}

INSTANTIATE_TEST_SUITE_P(Places, ActivityPlace, testing::ValuesIn(kPlaceRows), RowNamed());

namespace {

struct TagRow
{
    const char* name;
    QJsonObject object;
    bool freeTag;
    const char* price;
};

class ActivityTag : public testing::TestWithParam<TagRow>
{
};

// An isFee of 1, as a string or a number, shows "￥" followed by rmb exactly as given: 99.5 stays
// 99.5 and "80" stays 80. An isFee of 2, of 0, or no isFee at all shows the free tag with no
// price.
const TagRow kTagRows[] = {
    { "money shows the price unrounded", { { "isFee", "1" }, { "rmb", 99.5 } }, false, "￥99.5" },
    { "money as a number", { { "isFee", 1 }, { "rmb", "80" } }, false, "￥80" },
    { "points", { { "isFee", "2" }, { "rmb", 99 } }, true, "" },
    { "free", { { "isFee", "0" }, { "rmb", 99 } }, true, "" },
    { "no fee code", { { "rmb", 99 } }, true, "" },
};

} // namespace

// The tag is checked three ways: the image view's highlight flag, the price label, and the image
// actually displayed.
TEST_P(ActivityTag, PriceOrFreeTag)
{
    ActivityCell cell;
    cell.setValueForCell(activity(GetParam().object));
    EXPECT_EQ(cell.tagImgView()->isHighlighted(), GetParam().freeTag);
    EXPECT_EQ(cell.tagLab()->text(), QString::fromUtf8(GetParam().price));
    EXPECT_TRUE(sameImage(cell.tagImgView()->displayedImage(), GetParam().freeTag ? "icon_activity_free.png" : "icon_activity_price.png"));
}

INSTANTIATE_TEST_SUITE_P(Fees, ActivityTag, testing::ValuesIn(kTagRows), RowNamed());

// The same cell is filled twice, first with an ended, collected activity and then with a running,
// uncollected one. The ended label must hide and the like button must unselect, rather than keep
// the earlier state.
TEST(ActivityCellTest, TheEndedMarkFollowsTheDateAndAReusedRowDropsIt)
{
    ScreenSize screen(375, 667);
    ActivityCell cell;
    cell.setValueForCell(activity({ { "actBeginTime", "05-01 19:30" }, { "isEnd", "1" }, { "isCollect", "1" } }));
    EXPECT_TRUE(cell.endLab()->isVisibleTo(&cell));
    EXPECT_EQ(cell.endLab()->text(), QStringLiteral("已结束"));
    // The ended label starts 7 right of the date label, which is sized to its own text, so it
    // moves with the width of the date.
    EXPECT_DOUBLE_EQ(cell.endLab()->left(), cell.dateLab()->right() + 7);
    EXPECT_FALSE(cell.dateLab()->isTruncatingText()) << "the date is as wide as its text";
    EXPECT_TRUE(cell.attentionBtn()->isSelected());

    cell.setValueForCell(activity({ { "actBeginTime", "05-01 19:30" }, { "isEnd", "0" } }));
    EXPECT_FALSE(cell.endLab()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.attentionBtn()->isSelected());
    // A record without collectCount yields exactly this count text, and the test pins it as it is.
    EXPECT_EQ(cell.attentionNumLab()->text(), QStringLiteral("(null)想参加"));
}

// The count label is sized to its text and right-aligned with the title, capped at half of the
// title's 355 width. The like button starts 23 left of the count, and the place label ends 5 left
// of the button, so a wider count squeezes the place.
TEST(ActivityCellTest, TheCountGrowsLeftwardsAndTheLikeMarkAndPlaceFollow)
{
    ScreenSize screen(375, 667);
    ActivityCell cell;
    const double half = 355.0 / 2;

    cell.setValueForCell(activity({ { "collectCount", 12 }, { "province", "广东" }, { "city", "深圳" } }));
    const double shortWidth = cell.attentionNumLab()->frameWidth();
    EXPECT_GT(shortWidth, 0);
    EXPECT_LT(shortWidth, half);
    EXPECT_FALSE(cell.attentionNumLab()->isTruncatingText());
    EXPECT_DOUBLE_EQ(cell.attentionNumLab()->right(), cell.titleLab()->right());
    EXPECT_DOUBLE_EQ(cell.attentionBtn()->left(), cell.attentionNumLab()->left() - 23);
    EXPECT_DOUBLE_EQ(cell.addressLab()->right(), cell.attentionBtn()->left() - 5);
    const double shortPlace = cell.addressLab()->frameWidth();

    // Sixty nines exceed the cap, so the label stops at 177.5 wide and truncates. It stays
    // right-aligned, and the place label narrows below its earlier width.
    cell.setValueForCell(activity({ { "collectCount", QString(60, QLatin1Char('9')) }, { "province", "广东" }, { "city", "深圳" } }));
    EXPECT_LE(cell.attentionNumLab()->frameWidth(), half);
    EXPECT_GT(cell.attentionNumLab()->frameWidth(), shortWidth);
    EXPECT_TRUE(cell.attentionNumLab()->isTruncatingText());
    EXPECT_DOUBLE_EQ(cell.attentionNumLab()->right(), cell.titleLab()->right());
    EXPECT_DOUBLE_EQ(cell.attentionBtn()->left(), cell.attentionNumLab()->left() - 23);
    EXPECT_LT(cell.addressLab()->frameWidth(), shortPlace);
}

// Hit-tests the centres of the like button and the title. childAt must return neither the cover
// nor anything inside it, so touches at those points reach the row.
TEST(ActivityCellTest, TouchesOnTheCoverFallThroughToTheRow)
{
    ActivityCell cell;
    cell.setValueForCell(activity({ { "collectCount", 12 }, { "title", "签售会" } }));
    const QPoint likeMark = cell.attentionBtn()->mapTo(&cell, cell.attentionBtn()->rect().center());
    const QPoint title = cell.titleLab()->mapTo(&cell, cell.titleLab()->rect().center());
    for (const QPoint& point : { likeMark, title }) {
        QWidget* hit = cell.childAt(point);
        EXPECT_FALSE(hit == cell.imgView() || (hit && cell.imgView()->isAncestorOf(hit))) << "the cover takes no touch";
    }
}
