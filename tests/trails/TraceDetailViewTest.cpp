// The trail detail view on its own, offscreen: how the head is filled and how the stacked blocks
// follow each other whenever one of them changes size.
#include "TraceDetailScreen.h"

#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "trails/detail/TraceDetailView.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A list table's rows: `rows` rows of `height` under a 41-point header while it has any.
class FixedRows : public TableViewDataSource, public TableViewDelegate
{
public:
    // One FixedRows serves all four list tables, so a new row count or height set here reaches
    // whichever table is reloaded next; the tests reload only the table they mean to change.
    int rows = 0;
    double height = 41;
    int numberOfRowsInSection(TableView*, int) override { return rows; }
    // No cells are built: these tests check only frame positions and heights, never what a row
    // shows.
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return nullptr; }
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return height; }
    // The 41-point header appears only while the table has rows, so an emptied table can fall back
    // to zero height, as the first test expects.
    double heightForHeaderInSection(TableView*, int) override { return rows > 0 ? 41 : 0; }
};

// Baseline model that each test copies and changes one field of: every text field is filled except
// endTime, so the date shows the start alone, and the collect count of 5 becomes "5人想追".
StarTrailDetailModel trail()
{
    StarTrailDetailModel model;
    model.title = QStringLiteral("机场接机");
    model.holdTime = QStringLiteral("2026-05-01 19:30");
    model.province = QStringLiteral("广东省");
    model.city = QStringLiteral("广州市");
    model.address = QStringLiteral("白云机场");
    model.collectCount = QStringLiteral("5");
    model.isCollect = QStringLiteral("0");
    model.finderNickName = QStringLiteral("小叶");
    model.finderAwardPoint = QStringLiteral("20");
    model.synopsisInfo = QStringLiteral("一段概要");
    return model;
}

class TraceDetailViewFixture
{
protected:
    // The tables are given the shared rows and reloaded with zero rows before the first model is
    // set, so the first layout already sees four empty lists.
    TraceDetailViewFixture()
        : view(std::make_unique<TraceDetailView>())
    {
        for (TableView* table : { view->joinWayTabView(), view->relatedNewsTabView(), view->recStarTrailTabView(), view->recActivityTabView() }) {
            table->setDataSource(&rows);
            table->setDelegate(&rows);
            table->reloadData();
        }
        view->setValueForStarTrailDetail(trail());
    }
    // Detaches every table from the shared rows while both objects are still alive, so no table is
    // left holding pointers to the member.
    ~TraceDetailViewFixture()
    {
        for (TableView* table : { view->joinWayTabView(), view->relatedNewsTabView(), view->recStarTrailTabView(), view->recActivityTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }

    // Declared before view so it is destroyed after it; swapping the two lines would destroy the
    // data source while the tables still point at it.
    FixedRows rows;
    std::unique_ptr<TraceDetailView> view;
};

class TraceDetailViewTest : public ::testing::Test, protected TraceDetailViewFixture
{
};

} // namespace

TEST_F(TraceDetailViewTest, EmptyListsEndZeroHighAndTheStackHoldsFromTheStart)
{
    // The view fills the screen width and the screen height less 64 points.
    EXPECT_EQ(view->frame(), QRectF(0, 0, Screen::width(), Screen::height() - 64));
    EXPECT_EQ(view->joinWayTabView()->frameHeight(), 0);
    EXPECT_EQ(view->recActivityTabView()->frameHeight(), 0);
    EXPECT_EQ(view->commentTabView()->tableHeaderView(), view->headView());
    EXPECT_TRUE(TraceDetailScreen::chainHolds(view.get()));
    // The input bar waits out of sight, 64 points below the view.
    EXPECT_EQ(view->editBoxView()->top(), view->frameHeight() + 64);
    // The toolbar sits flush with the bottom edge: its top is the view height less the toolbar's
    // own height.
    EXPECT_EQ(view->editToolbar()->top(), view->frameHeight() - EditToolbar::kHeight);
}

TEST_F(TraceDetailViewTest, WithoutTipsterAndSynopsisTheChannelsFollowTheStripDirectly)
{
    StarTrailDetailModel model = trail();
    model.finderNickName.clear();
    model.synopsisInfo.clear();
    // Two rows are set and the channel table is reloaded before the model is applied, so the
    // channels block is not empty when the layout runs.
    rows.rows = 2;
    view->joinWayTabView()->reloadData();
    view->setValueForStarTrailDetail(model);
    // An empty finder name collapses the tipster button to zero height, and an empty synopsis
    // collapses the about block the same way.
    EXPECT_EQ(view->brokeUserBtn()->frameHeight(), 0);
    EXPECT_EQ(view->aboutView()->frameHeight(), 0);
    // With both blocks gone, the channels start 10 points under the star list.
    EXPECT_DOUBLE_EQ(view->joinWayTabView()->top(), view->starListView()->bottom() + 10);
    EXPECT_TRUE(TraceDetailScreen::chainHolds(view.get()));
}

// ---- Each block changing size -------------------------------------------------------------------

struct ResizeRow
{
    const char* name;
    // Mutates the view or the shared rows; afterwards the test checks only that the chain still
    // holds, not the new sizes.
    std::function<void(TraceDetailView*, FixedRows&)> change;
};

class TraceChainTest : public ::testing::TestWithParam<ResizeRow>, protected TraceDetailViewFixture
{
};

// Reloads the four list tables in stack order, so a change to the shared rows reaches all of them
// at once.
void reloadAll(TraceDetailView* v)
{
    for (TableView* table : { v->joinWayTabView(), v->relatedNewsTabView(), v->recStarTrailTabView(), v->recActivityTabView() })
        table->reloadData();
}

const ResizeRow kResizes[] = {
    { "a three-line place grows the location bar",
        [](TraceDetailView* v, FixedRows&) {
            StarTrailDetailModel model = trail();
            // Long enough to wrap past one line, which makes the location bar grow.
            model.address = QStringLiteral("天河区体育西路一百零八号体育中心东门外广场西侧临时搭建的舞台后方贵宾通道入口处");
            v->setValueForStarTrailDetail(model);
        } },
    { "the tipster vanishes",
        [](TraceDetailView* v, FixedRows&) {
            StarTrailDetailModel model = trail();
            model.finderNickName.clear();
            v->setValueForStarTrailDetail(model);
        } },
    { "the synopsis grows",
        [](TraceDetailView* v, FixedRows&) {
            StarTrailDetailModel model = trail();
            model.synopsisInfo = QStringLiteral("第一行<br/>第二行<br/>第三行<br/>第四行");
            v->setValueForStarTrailDetail(model);
        } },
    { "the channels get rows",
        [](TraceDetailView* v, FixedRows& rows) {
            rows.rows = 3;
            v->joinWayTabView()->reloadData();
        } },
    { "the related news get rows",
        [](TraceDetailView* v, FixedRows& rows) {
            rows.rows = 2;
            // The height of 108 is shared, but only the related-news table is reloaded, so only
            // that block changes.
            rows.height = 108;
            v->relatedNewsTabView()->reloadData();
        } },
    { "the highlights vanish", [](TraceDetailView* v, FixedRows&) { v->highlightsBgView()->setHeight(0); } },
    { "the recommended trail gets its row",
        [](TraceDetailView* v, FixedRows& rows) {
            rows.rows = 1;
            rows.height = 102;
            v->recStarTrailTabView()->reloadData();
        } },
    { "the recommended activity gets its row",
        [](TraceDetailView* v, FixedRows& rows) {
            rows.rows = 1;
            rows.height = 100;
            v->recActivityTabView()->reloadData();
        } },
    { "every list fills, then empties again",
        [](TraceDetailView* v, FixedRows& rows) {
            // Filling and then emptying every list checks that each block can grow and then shrink
            // back to zero, not only grow.
            rows.rows = 2;
            reloadAll(v);
            rows.rows = 0;
            reloadAll(v);
        } },
};

TEST_P(TraceChainTest, TheBlocksBelowAndTheCommentsFollow)
{
    // Applies the row's change to the fixture's view and shared rows.
    GetParam().change(view.get(), rows);
    EXPECT_TRUE(TraceDetailScreen::chainHolds(view.get()));
}

INSTANTIATE_TEST_SUITE_P(Blocks, TraceChainTest, testing::ValuesIn(kResizes), RowNamed());

// ---- Filling the head ---------------------------------------------------------------------------

struct PlaceRow
{
    const char* name;
    const char* province;
    const char* city;
    const char* address;
    // Expected label text: province, then city, then address, joined with no separators.
    const char* shown;
};

class TracePlaceTest : public TraceDetailViewTest, public testing::WithParamInterface<PlaceRow>
{
};

// Rules traced: when province equals city it shows once ("北京市", "北京市", "首都机场" gives "北京市首都机场"); an
// address equal to or starting with "待补充" is dropped; "待补" is shorter than that placeholder, so it
// is kept.
const PlaceRow kPlaces[] = {
    { "province, city and address", "广东省", "广州市", "白云机场", "广东省广州市白云机场" },
    { "a province that is its own city shows once", "北京市", "北京市", "首都机场", "北京市首都机场" },
    { "a placeholder address is left out", "广东省", "深圳市", "待补充", "广东省深圳市" },
    { "an address starting with the placeholder is left out", "广东省", "深圳市", "待补充详细地址", "广东省深圳市" },
    { "a short address is always shown", "广东省", "深圳市", "待补", "广东省深圳市待补" },
    { "a one-character address", "上海市", "上海市", "东", "上海市东" },
};

// Every address in the table fits on one line, so the bar's height depends only on the height of
// one line, whatever the text.
TEST_P(TracePlaceTest, TheLocationBarShowsWhatTheRulesKeep)
{
    StarTrailDetailModel model = trail();
    model.province = QString::fromUtf8(GetParam().province);
    model.city = QString::fromUtf8(GetParam().city);
    model.address = QString::fromUtf8(GetParam().address);
    view->setValueForStarTrailDetail(model);
    EXPECT_EQ(view->locationLab()->text(), GetParam().shown);
    // One line: its height rounded up and 27 points of room, but never under 42.
    const double line = std::ceil(TextMetrics::heightForText(1000, QStringLiteral("广东省"), 15));
    EXPECT_EQ(view->locationBtn()->frameHeight(), std::max(42.0, line + 27));
}

INSTANTIATE_TEST_SUITE_P(Places, TracePlaceTest, testing::ValuesIn(kPlaces), RowNamed());

TEST_F(TraceDetailViewTest, ALongPlaceGrowsTheBarDownwardsWithItsIconAndArrow)
{
    StarTrailDetailModel model = trail();
    model.address = QStringLiteral("天河区体育西路一百零八号体育中心东门外广场西侧临时搭建的舞台后方贵宾通道入口处");
    view->setValueForStarTrailDetail(model);
    const double height = view->locationBtn()->frameHeight();
    // Taller than the one-line height, so the address wrapped.
    EXPECT_GT(height, std::ceil(TextMetrics::heightForText(1000, QStringLiteral("广东省"), 15)) + 27);
    // The grown height is a whole number, so the measured text height is rounded up.
    EXPECT_EQ(height, std::ceil(height));
    // The top stays at the cover height less 42 whatever the text, so the bar grows downwards
    // only.
    EXPECT_DOUBLE_EQ(view->locationBtn()->top(), TraceDetailView::coverHeight() - 42);
    // The icon and the arrow, found by their tags, stretch to the bar's full height.
    EXPECT_EQ(view->locationBtn()->viewWithTag(TraceDetailView::kLocationIconTag)->frameHeight(), height);
    EXPECT_EQ(view->locationBtn()->viewWithTag(TraceDetailView::kLocationArrowTag)->frameHeight(), height);
    // The star list moves down with the bar, 10 points under its bottom edge.
    EXPECT_DOUBLE_EQ(view->starListView()->top(), view->locationBtn()->bottom() + 10);
}

TEST_F(TraceDetailViewTest, TheDateShowsTheEndOnlyWhenThereIsOne)
{
    // The baseline has no end time, so only the start is shown.
    EXPECT_EQ(view->dateLab()->text(), "2026-05-01 19:30");
    StarTrailDetailModel model = trail();
    model.endTime = QStringLiteral("2026-05-03 18:00");
    view->setValueForStarTrailDetail(model);
    // With an end time, the two times are joined by " 至 ".
    EXPECT_EQ(view->dateLab()->text(), "2026-05-01 19:30 至 2026-05-03 18:00");
}

TEST_F(TraceDetailViewTest, AOneLineTitleIsCentredAboveTheTwoBars)
{
    const double cover = TraceDetailView::coverHeight();
    const double title = view->titleLab()->frameHeight();
    const double count = view->attentionNumLab()->frameHeight();
    // The title and the attention count, with a 13-point gap between them, are centred in the
    // cover height less 84 for the two bars; with a cover of 300, a title of 24 and a count of 18
    // the title's top is (300-24-18-13-84)*0.5 = 111.5.
    EXPECT_DOUBLE_EQ(view->titleLab()->top(), (cover - title - count - 13 - 84) * 0.5);
    EXPECT_DOUBLE_EQ(view->attentionNumLab()->top(), view->titleLab()->bottom() + 13);
    EXPECT_EQ(view->attentionNumLab()->text(), "5人想追");
}

TEST_F(TraceDetailViewTest, ATipsterTooWideForOneLineKeepsTheFixedLayout)
{
    // A short name is narrower than 60; the text after it starts 5 points to its right, and the
    // rewards label follows that text directly.
    EXPECT_LT(view->brokeUserNameLab()->frameWidth(), 60);
    EXPECT_DOUBLE_EQ(view->brokeTextLab()->left(), view->brokeUserNameLab()->right() + 5);
    EXPECT_DOUBLE_EQ(view->rewardsLab()->left(), view->brokeTextLab()->right());

    StarTrailDetailModel model = trail();
    model.finderNickName = QStringLiteral("一个名字非常非常非常非常非常非常长的热心网友");
    model.finderAwardPoint = QStringLiteral("1234567890");
    view->setValueForStarTrailDetail(model);
    // Too wide for one line, the name is held at 60 and the labels after it take fixed positions,
    // 116 and 156 from the left.
    EXPECT_EQ(view->brokeUserNameLab()->frameWidth(), 60);
    EXPECT_EQ(view->brokeTextLab()->left(), 116);
    EXPECT_EQ(view->rewardsLab()->left(), 156);
    // The rewards label takes the rest of the width; on a 375-point screen that is 196.
    EXPECT_EQ(view->rewardsLab()->frameWidth(), Screen::width() - 179);
}
