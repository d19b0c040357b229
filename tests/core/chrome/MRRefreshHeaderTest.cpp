// The list header driven on a real table: by a real pull, and by setting states directly.
#include "core/chrome/MRRefreshHeader.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/scroll/ScrollTestSupport.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace ScrollTestSupport;
using State = RefreshComponent::State;

namespace {

// Thirty rows of one registered cell kind give the table content to drag; each row dequeues the
// "Row" identifier that SetUp registers before loading.
class Rows : public TableViewDataSource
{
public:
    int numberOfRowsInSection(TableView*, int) override { return 30; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("Row"), path);
    }
};

class MRRefreshHeaderTest : public ::testing::Test
{
protected:
    // The table gets its cell class and rows and is shown and loaded before it receives the
    // header; the header's callback counts each refresh it asks for in refreshes.
    void SetUp() override
    {
        screen = makeScreen();
        table = new TableView(QRectF(0, 0, kScreenWidth, kScreenHeight), TableView::Style::Plain, screen.get());
        table->setAnimationTimeScale(kFastTime);
        table->registerClass<TableViewCell>(QStringLiteral("Row"));
        table->setDataSource(&rows);
        table->show();
        table->reloadData();
        header = new MRRefreshHeader([this] { ++refreshes; });
        table->setRefreshHeader(header);
    }

    // These read the header's own label and logo, so tests check exactly what the header set for
    // its current state.
    QString text() const { return header->refLab()->text(); }
    bool animating() const { return header->logoImgView()->isAnimating(); }

    ManualClock clock;
    std::unique_ptr<QWidget> screen;
    Rows rows;
    TableView* table = nullptr;
    MRRefreshHeader* header = nullptr;
    int refreshes = 0;
};

} // namespace

// The logo (45 wide) and the label (65 wide), with 10 between them, make a 120-point group; (width
// - 120) / 2 centres it, and the label starts 55 to the right of the logo.
TEST_F(MRRefreshHeaderTest, BuildsTheLogoAndLabelCentredInA65PointHeader)
{
    EXPECT_EQ(header->frameHeight(), 65);
    EXPECT_EQ(header->logoImgView()->frame(), QRectF((kScreenWidth - 120) / 2.0, 0, 45, 65));
    EXPECT_EQ(header->refLab()->frame(), QRectF((kScreenWidth - 120) / 2.0 + 55, 0, 65, 65));
    EXPECT_EQ(header->refLab()->textColor(), QColor(123, 123, 123));
    EXPECT_EQ(header->refLab()->font(), SystemFont::ofSize(12));
    EXPECT_EQ(header->refLab()->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    const ImageView* logo = header->logoImgView();
    EXPECT_EQ(logo->contentMode(), ContentMode::AspectFit);
    ASSERT_EQ(logo->animationImages().size(), 11);
    for (const QPixmap& frame : logo->animationImages())
        EXPECT_FALSE(frame.isNull());
    EXPECT_DOUBLE_EQ(logo->animationDuration(), 1.03);
    EXPECT_EQ(logo->animationRepeatCount(), 0);
    EXPECT_FALSE(animating());
    // Before any pull the still logo shows the first of its eleven frames.
    EXPECT_EQ(logo->displayedImage().toImage(), logo->animationImages().first().toImage());
}

TEST_F(MRRefreshHeaderTest, APullAnimatesTheLogoUntilTheRefreshEnds)
{
    // A 350-point drag, far past the 65-point header, held without release so the header stays in
    // its pulling state.
    dragAndHold(table, QPoint(187, 100), QPoint(187, 450));
    EXPECT_EQ(header->state(), State::Pulling);
    EXPECT_EQ(text(), QStringLiteral("松开刷新..."));
    EXPECT_TRUE(animating());

    release(table, QPoint(187, 450), 300);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(text(), QStringLiteral("正在刷新..."));
    EXPECT_TRUE(animating());
    // The refresh callback is not expected at once: the clock is advanced until it has run exactly
    // once, within the 2000 limit.
    ASSERT_TRUE(clock.advanceUntil([this] { return refreshes == 1; }, 2000));

    // Ending the refresh restores the idle text, stops the logo and puts it back on its first
    // frame.
    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(text(), QStringLiteral("下拉刷新..."));
    EXPECT_FALSE(animating());
    const ImageView* logo = header->logoImgView();
    EXPECT_EQ(logo->displayedImage().toImage(), logo->animationImages().first().toImage());
}

TEST_F(MRRefreshHeaderTest, TheSameStateAgainDoesNotRestartTheAnimation)
{
    header->setState(State::Pulling);
    ASSERT_TRUE(animating());
    // Let the animation move on, so that a restart would show as a jump back to the first frame.
    ASSERT_TRUE(clock.advanceUntil([this] { return header->logoImgView()->currentAnimationFrame() >= 2; }, 2000));
    const int frame = header->logoImgView()->currentAnimationFrame();
    // Pulling again while already pulling must leave the running animation where it was, never
    // below the frame recorded just before.
    header->setState(State::Pulling);
    EXPECT_GE(header->logoImgView()->currentAnimationFrame(), frame);
    EXPECT_TRUE(animating());

    header->setState(State::Idle);
    // The marker shows whether the second Idle is ignored: had it been applied again, the idle
    // text would replace the marker.
    header->refLab()->setText(QStringLiteral("marker"));
    header->setState(State::Idle);
    EXPECT_EQ(text(), QStringLiteral("marker"));
    EXPECT_FALSE(animating());
}
