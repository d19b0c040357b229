// The star row, the performer strip item and the highlight thumbnail on real widgets: their
// layout, what a fill shows, and what a refill leaves of the record before.
#include "platform/foundation/SystemFont.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "content/stars/cells/HighlightsCollectionViewCell.h"
#include "stars/cells/StarCell.h"
#include "content/stars/cells/StarCollectionViewCell.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

#include <QFontMetricsF>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Whether the view shows the picture of that name (compared pixel by pixel).
bool shows(const ImageView* view, const char* imageName)
{
    // The expected picture is converted to the shown image's format, so the same pixels stored in
    // another format still match. A null image on either side never matches, so a missing resource
    // fails the check instead of passing it.
    const QImage shown = view->image().toImage();
    const QImage expected = ImageLibrary::imageNamed(QLatin1String(imageName));
    return !expected.isNull() && !shown.isNull() && shown == expected.convertToFormat(shown.format());
}

StarModel star(const char* name, const char* headImg = "")
{
    // The default headImg is empty, so the cells have no head URL and must fall back to their
    // placeholder.
    return StarModel::instanceFromDict(QJsonObject{ { "starInfoId", 1 }, { "starName", name }, { "headImg", headImg } });
}

} // namespace

TEST(StarCellTest, LaysOutTheRoundHeadAndTheNameOverTheFullWidth)
{
    StarCell cell(QStringLiteral("StarCellID"));
    // The width is read from Screen rather than written as a number, so the expectations follow
    // the screen the test runs on.
    const double w = Screen::width();
    EXPECT_EQ(cell.frame(), QRectF(0, 0, w, StarCell::kRowHeight));
    // The head is 60 square at 10 from the top left. A corner radius of 30, half its side,
    // together with clipping draws it as a circle.
    EXPECT_EQ(cell.headImgView()->frame(), QRectF(10, 10, 60, 60));
    EXPECT_EQ(cell.headImgView()->cornerRadius(), 30);
    EXPECT_TRUE(cell.headImgView()->clipsToBounds());
    // The name starts at 80, which is 10 past the head's right edge at 70. It is w - 90 wide,
    // which leaves 10 on the right.
    EXPECT_EQ(cell.nameLab()->frame(), QRectF(80, 0, w - 90, 80));
    EXPECT_EQ(cell.nameLab()->font(), SystemFont::ofSize(16));
    // Before any fill, the label shows its own default text.
    EXPECT_EQ(cell.nameLab()->text(), QStringLiteral("名字"));
    // The name's line fits the row with room to spare.
    EXPECT_LT(QFontMetricsF(cell.nameLab()->font()).height(), cell.nameLab()->frame().height());
}

TEST(StarCellTest, ARefilledRowShowsOnlyItsNewStar)
{
    StarCell cell(QStringLiteral("StarCellID"));
    cell.setCellValueFromModel(star("林知夏"));
    EXPECT_EQ(cell.nameLab()->text(), QStringLiteral("林知夏"));
    EXPECT_TRUE(shows(cell.headImgView(), StarCell::kPlaceholderImage));

    // Markup from the server stays text.
    cell.setCellValueFromModel(star("<b>苏亦辰</b>"));
    // The label is compared with the raw string, tags included.
    EXPECT_EQ(cell.nameLab()->text(), QStringLiteral("<b>苏亦辰</b>"));

    // A record with no name must clear the previous name. With no headImg the placeholder must
    // stay, so nothing of the earlier star remains.
    cell.setCellValueFromModel(StarModel::instanceFromDict(QJsonObject{ { "starInfoId", 2 } }));
    EXPECT_TRUE(cell.nameLab()->text().isEmpty());
    EXPECT_TRUE(shows(cell.headImgView(), StarCell::kPlaceholderImage));
}

struct StripSizeRow
{
    const char* name;
    double screenWidth;
    double itemWidth;
};

class StarStripItemSizeTest : public testing::TestWithParam<StripSizeRow>
{
};

// The widths follow (screen width - 76) / 5. For 375: (375 - 76) / 5 = 299 / 5 = 59.8. For 320:
// 244 / 5 = 48.8.
const StripSizeRow kStripSizeRows[] = {
    { "a 320 point screen", 320, 48.8 },
    { "a 375 point screen", 375, 59.8 },
    { "a 414 point screen", 414, 67.6 },
};

TEST_P(StarStripItemSizeTest, FiveItemsFitAcrossAndTheHeightHoldsTheNameLine)
{
    const StripSizeRow& row = GetParam();
    // The screen size is set before the cell is built and before the width is read. 667 is only a
    // height and does not enter the width.
    const ScreenSize screen(row.screenWidth, 667);
    StarCollectionViewCell cell(QStringLiteral("StarCollectionViewCellID"));
    const double w = StarCollectionViewCell::getStarCollectionViewCellWidth();
    // The width is a computed double such as 59.8, which may differ from the literal in its last
    // bits, hence the tolerance.
    EXPECT_NEAR(w, row.itemWidth, 1e-9);
    EXPECT_EQ(cell.starHeadImgView()->frame(), QRectF(0, 10, w, w));
    // A radius of half the side keeps the square avatar round at every screen width.
    EXPECT_EQ(cell.starHeadImgView()->cornerRadius(), w / 2);
    // The name gets one line of the font it is drawn in, 8 under the avatar, and 10 below it.
    const double line = QFontMetricsF(cell.starNameLab()->font()).height();
    EXPECT_EQ(cell.starNameLab()->frame(), QRectF(0, w + 18, w, line));
    // Worked for 375: 59.8 + 28 + line, where 28 is the 10 above the avatar, the 8 gap under it
    // and the 10 below the name.
    EXPECT_DOUBLE_EQ(StarCollectionViewCell::getStarCollectionViewCellHeight(), w + 28 + line);
    EXPECT_DOUBLE_EQ(StarCollectionViewCell::getStarCollectionViewCellHeight(), cell.starNameLab()->frame().bottom() + 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, StarStripItemSizeTest, testing::ValuesIn(kStripSizeRows), rowName<StripSizeRow>);

TEST(StarStripItemTest, ALongNameEndsInAnEllipsisAndAMissingHeadShowsThePlaceholder)
{
    StarCollectionViewCell cell(QStringLiteral("StarCollectionViewCellID"));
    cell.setValueForStarCell(star("林知夏"));
    EXPECT_EQ(cell.starNameLab()->text(), QStringLiteral("林知夏"));
    // The three-character name fits the item. The long one must be cut with an ellipsis rather
    // than run past the item width.
    EXPECT_FALSE(cell.starNameLab()->isTruncatingText());
    EXPECT_TRUE(shows(cell.starHeadImgView(), StarCollectionViewCell::kPlaceholderImage));

    cell.setValueForStarCell(star("一位名字长得放不下的明星"));
    EXPECT_TRUE(cell.starNameLab()->isTruncatingText());

    // An empty record must clear the name left by the previous fill.
    cell.setValueForStarCell(StarModel::instanceFromDict(QJsonObject{}));
    EXPECT_TRUE(cell.starNameLab()->text().isEmpty());
}

struct ThumbnailRow
{
    const char* name;
    QJsonObject highlight;
    bool badgeShown;
};

class HighlightThumbnailTest : public testing::TestWithParam<ThumbnailRow>
{
};

// A kind of "1" or 1 is a picture and hides the badge. "0", or a highlight with no kind, is not a
// picture, so the badge shows.
const ThumbnailRow kThumbnailRows[] = {
    { "a picture", { { "unionType", "1" }, { "img", "" } }, false },
    { "a picture by number", { { "unionType", 1 } }, false },
    { "a video", { { "unionType", "0" }, { "video", "http://h/v.mp4" } }, true },
    { "a highlight without a kind", {}, true },
};

TEST_P(HighlightThumbnailTest, ShowsTheBadgeForVideosOnlyUnderTheVeil)
{
    const ThumbnailRow& row = GetParam();
    HighlightsCollectionViewCell cell(QStringLiteral("HighlightsCollectionViewCellID"));
    cell.show(); // as in a grid on screen, where a new size lays the item out at once
    // This first size lays out the layers, which must all cover the full 100 by 100.
    cell.setFrame(QRectF(0, 0, 100, 100));
    // A refill after a record of the other kind: nothing of it stays.
    cell.setValueForCellWithHighlightsModel(HighlightsModel::instanceFromDict(QJsonObject{ { "unionType", row.badgeShown ? 1 : 0 } }));
    // The first fill used the other kind (unionType 1 when a badge is expected, 0 when not). This
    // fill must therefore set the badge's visibility itself instead of inheriting it.
    cell.setValueForCellWithHighlightsModel(HighlightsModel::instanceFromDict(row.highlight));

    EXPECT_EQ(cell.videoLogoImgView()->isHidden(), !row.badgeShown);
    // The badge picture stays loaded even while hidden; between kinds, only its visibility
    // changes.
    EXPECT_TRUE(shows(cell.videoLogoImgView(), HighlightsCollectionViewCell::kVideoBadgeImage));
    EXPECT_EQ(cell.videoLogoImgView()->contentMode(), ContentMode::Center);
    EXPECT_TRUE(shows(cell.imgView(), HighlightsCollectionViewCell::kPlaceholderImage));
    EXPECT_EQ(cell.imgView()->contentMode(), ContentMode::AspectFill);
    // The veil shows over every kind: near black with alpha 77 of 255, about 30% opaque.
    EXPECT_EQ(cell.veilView()->backgroundColor(), QColor(8, 8, 8, 77));
    EXPECT_FALSE(cell.veilView()->isHidden());
    for (const View* layer : std::initializer_list<const View*>{ cell.imgView(), cell.veilView(), cell.videoLogoImgView() })
        EXPECT_EQ(layer->frame(), QRectF(0, 0, 100, 100));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HighlightThumbnailTest, testing::ValuesIn(kThumbnailRows), rowName<ThumbnailRow>);

TEST(HighlightThumbnailSizeTest, TheLayersFollowTheItemSizeTheOwnerSets)
{
    HighlightsCollectionViewCell cell(QStringLiteral("HighlightsCollectionViewCellID"));
    cell.show(); // as in a grid on screen, where a new size lays the item out at once
    cell.setFrame(QRectF(0, 0, 100, 100));
    // A second, fractional size checks that the layers follow every resize, not only the first,
    // and keep sizes that are not whole numbers.
    cell.setFrame(QRectF(0, 0, 118.3, 118.3));
    EXPECT_EQ(cell.imgView()->frame(), QRectF(0, 0, 118.3, 118.3));
    EXPECT_EQ(cell.veilView()->frame(), QRectF(0, 0, 118.3, 118.3));
    EXPECT_EQ(cell.videoLogoImgView()->frame(), QRectF(0, 0, 118.3, 118.3));
}
