// The detail toolbar and the section headers: where their parts stand on narrow and wide screens
// and what a fresh one shows.
#include "core/comments/CommentHeaderView.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/comments/EditToolbar.h"
#include "core/comments/NoCommentCell.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

#include <gtest/gtest.h>

namespace {

// A screen width and the expected distance between the left edges of neighbouring toolbar buttons.
struct ScreenRow
{
    std::string name;
    double width;
    double step;
};

class DetailChrome : public ::testing::TestWithParam<ScreenRow>
{
protected:
    // Every case uses a 667-high screen; only the width changes.
    ScreenSize screen{ GetParam().width, 667 };
};

TEST_P(DetailChrome, ToolbarButtonsStandByTheScreenWidth)
{
    const double w = GetParam().width;
    // Built with a 10 by 10 frame at y 618, the bar keeps its origin but takes the full width and
    // a height of 49, so it ends at 618 + 49 = 667, the screen's bottom.
    EditToolbar bar(QRectF(0, 618, 10, 10));
    EXPECT_EQ(bar.frame(), QRectF(0, 618, w, 49));
    const double step = GetParam().step;
    EXPECT_EQ(bar.commentBtn()->frame(), QRectF(5, 0, 48, 49));
    EXPECT_EQ(bar.attentionBtn()->frame(), QRectF(5 + step, 0, 48, 49));
    EXPECT_EQ(bar.shareBtn()->frame(), QRectF(5 + 2 * step, 0, 48, 49));
    // The edit button ends at w - 130 + 120 = w - 10, and 7.5 + 34 + 7.5 = 49 centres it in the
    // bar's height.
    EXPECT_EQ(bar.editBtn()->frame(), QRectF(w - 130, 7.5, 120, 34));
    // Icon above title, both inside the button.
    for (Button* button : { bar.commentBtn(), bar.attentionBtn(), bar.shareBtn() }) {
        EXPECT_LT(button->imageRect().bottom(), button->titleRect().top() + 1);
        // 24 is half the 48-point button width, so icon and title are centred horizontally.
        EXPECT_NEAR(button->imageRect().center().x(), 24, 0.5);
        EXPECT_NEAR(button->titleRect().center().x(), 24, 1);
    }
    // A count stands 4 points right of its button's icon.
    const double iconRight = bar.attentionBtn()->left() + bar.attentionBtn()->imageRect().right();
    EXPECT_NEAR(bar.attentionCountLab()->left(), iconRight + 4, 0.01);
}

TEST_P(DetailChrome, HeadersFillTheWidth)
{
    const double w = GetParam().width;
    DetailHeaderSectionView detail(QStringLiteral("DetailHeaderSectionViewID"));
    EXPECT_EQ(detail.frameSizeF(), QSizeF(w, 41));
    EXPECT_EQ(detail.bgBtn()->frame(), QRectF(0, 0, w, 41));
    EXPECT_EQ(detail.arrowImgView()->frame(), QRectF(w - 18, 0, 8, 41));
    EXPECT_EQ(detail.titleLab()->frame(), QRectF(10, 0, w / 2, 41));
    // At 375 the all label runs from 207.5 to 352 and the arrow from 357 to 365, 10 from the right
    // edge.
    EXPECT_EQ(detail.allLab()->frame(), QRectF(w / 2 + 20, 0, w / 2 - 43, 41));
    EXPECT_FALSE(detail.arrowImgView()->image().isNull());
    // The button lies under the labels and the arrow.
    const QList<QWidget*> order = detail.contentView()->subviews();
    EXPECT_LT(order.indexOf(detail.bgBtn()), order.indexOf(detail.titleLab()));
    EXPECT_LT(order.indexOf(detail.bgBtn()), order.indexOf(detail.arrowImgView()));

    CommentHeaderView comments;
    EXPECT_EQ(comments.frameSizeF(), QSizeF(w, 45));
    // The comments title starts at 20 and ends at w - 10; the empty row is 50 high and the full
    // width.
    EXPECT_EQ(comments.titleLab()->frame(), QRectF(20, 0, w - 30, 45));
    NoCommentCell none;
    EXPECT_EQ(none.frameSizeF(), QSizeF(w, 50));
}

INSTANTIATE_TEST_SUITE_P(
    EditToolbar, DetailChrome, ::testing::Values(ScreenRow{ "narrow screen", 320, 60 }, ScreenRow{ "phone screen", 375, 79 }), rowName<ScreenRow>);

TEST(EditToolbarTest, AFreshToolbarShowsNoCountsAndTheFilledStarOnlyWhileSelected)
{
    EditToolbar bar;
    EXPECT_EQ(bar.commentCountLab()->text(), QString());
    EXPECT_EQ(bar.attentionCountLab()->text(), QString());
    EXPECT_EQ(bar.commentBtn()->title(), QStringLiteral("看评论"));
    EXPECT_EQ(bar.attentionBtn()->title(), QStringLiteral("想追"));
    EXPECT_EQ(bar.shareBtn()->title(), QStringLiteral("分享"));
    EXPECT_EQ(bar.editBtn()->title(), QStringLiteral("写评论"));

    const QImage outline = ImageLibrary::named(QStringLiteral("star_trail_attention.png")).toImage();
    const QImage filled = ImageLibrary::named(QStringLiteral("star_trail_attentive.png")).toImage();
    ASSERT_FALSE(outline.isNull());
    ASSERT_FALSE(filled.isNull());
    // The outline star shows while unselected, the filled one only while selected, and the outline
    // returns on deselection.
    EXPECT_EQ(bar.attentionBtn()->currentImage().toImage(), outline);
    bar.attentionBtn()->setSelected(true);
    EXPECT_EQ(bar.attentionBtn()->currentImage().toImage(), filled);
    bar.attentionBtn()->setSelected(false);
    EXPECT_EQ(bar.attentionBtn()->currentImage().toImage(), outline);
}

} // namespace
