/*
 * Tests pull-to-refresh headers and load-more footers on tables, collections and plain scroll
 * views. Each test drives a list with mouse drags sent through the window and advances a manual
 * clock so that motions, refresh callbacks and spinners run. The fixture builds every list on one
 * phone-sized screen, and a single Rows source serves both kinds of list, so a test changes the
 * content by setting `source.count` and reloading. Callbacks count into a local int made by
 * `counting`, and `reaches` advances the clock until that count matches. The tests check state
 * sequences, label texts, content insets and offsets at rest.
 */
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/StockRefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "support/ManualClock.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace ScrollTestSupport;
using State = RefreshComponent::State;

namespace {

// Serves a table and a collection from the same count; the identifiers "Row" and "Item" must match
// the classes registered in makeTable and makeCollection, or dequeuing has nothing to make.
class Rows : public TableViewDataSource, public CollectionViewDataSource
{
public:
    // The tests treat rows as 44 points high, so the default 30 rows (1320 points) overfill the
    // 667-point screen, while 3 rows (132 points) leave a short list.
    int count = 30;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("Row"), path);
    }
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collection, const IndexPath& path) override
    {
        return collection->dequeueReusableCellWithReuseIdentifier(QStringLiteral("Item"), path);
    }
};

// A header of the application's kind: its own label and height, texts set per state.
class TextHeader : public RefreshHeader
{
public:
    using RefreshHeader::RefreshHeader;
    QLabel* label = nullptr;
    int prepared = 0;
    int changes = 0;

    // The old state is read before the base call so that a repeat can be told apart. The base call
    // still runs on a repeat, but the counter and the label change only on a real change. Any
    // state other than Pulling or Refreshing shows the pull text.
    void setState(State state) override
    {
        const State old = this->state();
        RefreshHeader::setState(state);
        if (state == old)
            return;
        ++changes;
        // Relies on prepare having made the label, which happens when the header is put on a list
        // (prepared is 1 right after setRefreshHeader).
        label->setText(state == State::Pulling      ? QStringLiteral("松开")
                       : state == State::Refreshing ? QStringLiteral("刷新中")
                                                    : QStringLiteral("下拉"));
    }

protected:
    // The base prepare runs first, then the height is set to 65, replacing the default. The test
    // then finds the header at y -65, and this height is also the pull threshold and the top inset
    // while refreshing.
    void prepare() override
    {
        RefreshHeader::prepare();
        ++prepared;
        resize(width(), 65);
        label = new QLabel(this);
    }
    // The label is placed only once prepare has made it. With a width of 375 its x is (375 - 120)
    // / 2 + 55 = 127 + 55 = 182, using integer division.
    void placeSubviews() override
    {
        RefreshHeader::placeSubviews();
        if (label)
            label->setGeometry((width() - 120) / 2 + 55, 0, 65, height());
    }
};

// Lists whose motions, refresh calls and spinners run on the manual clock.
class RefreshTest : public ::testing::Test
{
protected:
    // Each test gets a fresh screen, and every list is made as its child.
    void SetUp() override { screen = makeScreen(); }

    // The count is set before reloadData so that the first load already sees the wanted number of
    // rows.
    TableView* makeTable(int rows)
    {
        source.count = rows;
        auto* table = new TableView(QRectF(0, 0, kScreenWidth, kScreenHeight), TableView::Style::Plain, screen.get());
        table->setAnimationTimeScale(kFastTime);
        table->registerClass<TableViewCell>(QStringLiteral("Row"));
        table->setDataSource(&source);
        table->show();
        table->reloadData();
        return table;
    }

    // Full-width 44-point items with no line spacing stack like table rows, so the same heights
    // hold for both kinds.
    CollectionView* makeCollection(int items)
    {
        source.count = items;
        auto* layout = new CollectionViewFlowLayout;
        layout->setItemSize(QSizeF(kScreenWidth, 44));
        layout->setMinimumLineSpacing(0);
        auto* collection = new CollectionView(QRectF(0, 0, kScreenWidth, kScreenHeight), layout, screen.get());
        collection->setAnimationTimeScale(kFastTime);
        collection->registerClass<CollectionViewCell>(QStringLiteral("Item"));
        collection->setDataSource(&source);
        collection->show();
        collection->reloadData();
        return collection;
    }

    ScrollView* makePlainScrollView()
    {
        auto* scroll = new ScrollView(QRectF(0, 0, kScreenWidth, kScreenHeight), screen.get());
        scroll->setAnimationTimeScale(kFastTime);
        scroll->show();
        return scroll;
    }

    // A table or a collection with `rows` rows.
    ScrollView* makeList(const char* kind, int rows)
    {
        // Any kind other than "Table" gives a collection; callers handle "Plain" before reaching
        // here.
        return qstrcmp(kind, "Table") == 0 ? static_cast<ScrollView*>(makeTable(rows)) : makeCollection(rows);
    }

    // Sets the count, then reloads whichever kind the list is. Advancing the clock by 0 lets work
    // already due on it run before the test checks the footer.
    void reload(ScrollView* list, int rows)
    {
        source.count = rows;
        if (auto* table = qobject_cast<TableView*>(list))
            table->reloadData();
        else
            static_cast<CollectionView*>(list)->reloadData();
        clock.advance(0);
    }

    // Captures the pointer, so the counted int must outlive the refresh component that holds the
    // callback.
    std::function<void()> counting(int* calls)
    {
        return [calls] { ++*calls; };
    }

    // Takes calls by reference so the predicate sees each update. It advances at most 2000 ms of
    // clock time and returns false if the count never matches.
    bool reaches(const int& calls, int expected)
    {
        return clock.advanceUntil([&] { return calls == expected; }, 2000);
    }

    ManualClock clock;
    std::unique_ptr<QWidget> screen;
    Rows source;
};

// The kinds of list that carry a footer: the row count decides whether it shows.
const char* const kListKinds[] = { "Table", "Collection" };

TEST_F(RefreshTest, PullingPastTheHeaderRefreshesOnReleaseAndEndsBackAtRest)
{
    // 30 rows, so the list is longer than the screen and starts at offset 0.
    TableView* table = makeTable(30);
    int calls = 0;
    auto* header = new StockRefreshHeader(counting(&calls));
    table->setRefreshHeader(header);
    QList<State> states;
    QObject::connect(header, &RefreshComponent::stateChanged, [&states](State state) { states.append(state); });

    // A 350-point move, well past the header's default height; the finger stays down.
    dragAndHold(table, QPoint(187, 100), QPoint(187, 450));
    EXPECT_EQ(header->state(), State::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("松开立即刷新"));
    // A percentage above 1 means the pull has gone past the header's height.
    EXPECT_GT(header->pullingPercent(), 1.0);
    // The header shows just above the content's top edge.
    EXPECT_EQ(header->geometry().bottom() + 1, qRound(-table->contentOffset().y()));

    release(table, QPoint(187, 450), 300);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新数据中..."));
    // While refreshing, the top inset equals the header height, which keeps the header in view.
    EXPECT_EQ(table->adjustedContentInset().top(), RefreshHeader::kDefaultHeight);
    ASSERT_TRUE(reaches(calls, 1));
    ASSERT_TRUE(waitUntilResting(table));
    // At rest the content sits one header height down, with the header at the list's top edge.
    EXPECT_EQ(table->contentOffset(), QPointF(0, -RefreshHeader::kDefaultHeight));
    EXPECT_EQ(header->geometry().top(), 0);

    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉可以刷新"));
    // Ending the refresh gives the inset back, so the list returns to offset 0.
    EXPECT_EQ(table->adjustedContentInset().top(), 0);
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(calls, 1);
    // No leading Idle appears, because the header starts Idle and stateChanged fires only on
    // changes.
    EXPECT_EQ(states, QList<State>({ State::Pulling, State::Refreshing, State::Idle }));
    EXPECT_TRUE(header->lastUpdatedTime().isValid());
}

struct PullCase
{
    const char* kind; // Table, Collection or Plain
    const char* name;
    // Distance the mouse moves down, in points: 100 is short of the threshold and 350 is past it.
    int pull;
    State expected;
    int expectedCalls;
};

class RefreshPullTest : public RefreshTest, public ::testing::WithParamInterface<PullCase>
{
};

TEST_P(RefreshPullTest, EveryKindOfScrollViewPullsToRefresh)
{
    const PullCase& c = GetParam();
    // Lists get 3 rows; a plain view has no content set, and both must pull the same way.
    ScrollView* scroll = qstrcmp(c.kind, "Plain") == 0 ? makePlainScrollView() : makeList(c.kind, 3);
    int calls = 0;
    scroll->setRefreshHeader(new StockRefreshHeader(counting(&calls)));
    // The 300 ms rest before release removes speed, so only the distance decides the outcome.
    drag(scroll, QPoint(187, 100), QPoint(187, 100 + c.pull), 10, 16, 300);
    EXPECT_EQ(scroll->refreshHeader()->state(), c.expected);
    // Gives a refresh that has started time to call its callback.
    clock.advance(100);
    EXPECT_EQ(calls, c.expectedCalls);
}

// Test names come out as kind_name, for example Table_LongPullRefreshes.
INSTANTIATE_TEST_SUITE_P(Kinds, RefreshPullTest,
    ::testing::Values(PullCase{ "Table", "ShortPullSpringsBack", 100, State::Idle, 0 },
        PullCase{ "Table", "LongPullRefreshes", 350, State::Refreshing, 1 }, PullCase{ "Collection", "ShortPullSpringsBack", 100, State::Idle, 0 },
        PullCase{ "Collection", "LongPullRefreshes", 350, State::Refreshing, 1 }, PullCase{ "Plain", "ShortPullSpringsBack", 100, State::Idle, 0 },
        PullCase{ "Plain", "LongPullRefreshes", 350, State::Refreshing, 1 }),
    [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.kind) + "_" + info.param.name; });

TEST_F(RefreshTest, AHeaderSubclassLaysOutItsOwnViewsAndIgnoresARepeatedState)
{
    TableView* table = makeTable(30);
    auto* header = new TextHeader;
    table->setRefreshHeader(header);
    EXPECT_EQ(header->prepared, 1);
    // The header sits above the content by its own height: top -65, full screen width, 65 high.
    EXPECT_EQ(header->geometry(), QRect(0, -65, kScreenWidth, 65));
    // x is 182, as worked out in placeSubviews; the label is 65 high, matching the header.
    EXPECT_EQ(header->label->geometry(), QRect((kScreenWidth - 120) / 2 + 55, 0, 65, 65));

    int reported = 0;
    QObject::connect(header, &RefreshComponent::stateChanged, [&reported] { ++reported; });
    header->setState(State::Pulling);
    // A repeated state neither emits stateChanged nor counts as a change.
    header->setState(State::Pulling);
    EXPECT_EQ(header->changes, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(header->label->text(), QStringLiteral("松开"));
    // Back to Idle so that the drag below starts from rest.
    header->setState(State::Idle);

    // Its own height is the threshold: 65 points of pull.
    dragAndHold(table, QPoint(187, 100), QPoint(187, 220)); // about 60 points of pull
    EXPECT_EQ(header->state(), State::Idle);
    release(table, QPoint(187, 220), 300);
    ASSERT_TRUE(waitUntilResting(table));
    // A 400-point move, far past 65, refreshes on release.
    drag(table, QPoint(187, 100), QPoint(187, 500), 10, 16, 300);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(header->label->text(), QStringLiteral("刷新中"));
    // The refreshing inset is this header's own height, not the default.
    EXPECT_EQ(table->adjustedContentInset().top(), 65);
}

TEST_F(RefreshTest, BeginRefreshingBringsTheHeaderIntoView)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* header = new StockRefreshHeader(counting(&calls));
    // Asked before it is on a list: it refreshes as soon as it joins one.
    header->beginRefreshing();
    // Not yet on a list, it waits in WillRefresh.
    EXPECT_EQ(header->state(), State::WillRefresh);
    table->setRefreshHeader(header);
    // Joining a list turns the waiting request into a refresh.
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(waitUntilResting(table));
    // The list scrolls to show the header, as it would after a pull.
    EXPECT_EQ(table->contentOffset(), QPointF(0, -RefreshHeader::kDefaultHeight));
    ASSERT_TRUE(reaches(calls, 1));
    header->beginRefreshing(); // already refreshing: no second call
    clock.advance(100);
    EXPECT_EQ(calls, 1);
}

// A refresh started from rest and ended before the header has come into view (a reply that is
// already in, or a list whose loading fails at once) leaves the list at rest, the header out of view.
TEST_F(RefreshTest, ARefreshEndedBeforeItsHeaderShowsLeavesTheListAtRest)
{
    TableView* table = makeTable(30);
    auto* header = new StockRefreshHeader([] {});
    table->setRefreshHeader(header);
    header->beginRefreshing();
    // Ended before any motion has brought the header into view.
    header->endRefreshing();
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

TEST_F(RefreshTest, FooterStartsByItselfOncePerArrivalAtTheEnd)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    table->setRefreshFooter(footer);
    ASSERT_FALSE(footer->isHidden());
    EXPECT_EQ(table->adjustedContentInset().bottom(), RefreshFooter::kDefaultHeight);
    // The footer adds its height to the bottom inset, so the last offset is 1320 + footer height -
    // 667.
    const double end = 30 * 44 + RefreshFooter::kDefaultHeight - kScreenHeight;
    EXPECT_EQ(table->maximumContentOffset().y(), end);
    // The footer sits right below the last row.
    EXPECT_EQ(footer->geometry().top(), 30 * 44);

    // 100 points short of the end, nothing starts.
    table->setContentOffset(QPointF(0, end - 100));
    EXPECT_EQ(footer->state(), State::Idle);
    table->setContentOffset(QPointF(0, end));
    EXPECT_EQ(footer->state(), State::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("正在加载更多的数据..."));
    ASSERT_TRUE(reaches(calls, 1));

    // A page that brought nothing: the end stays in view and nothing starts again by itself.
    footer->endRefreshing();
    // Leaving by 5 points and coming back is not a new arrival, so no second load starts.
    table->setContentOffset(QPointF(0, end - 5));
    table->setContentOffset(QPointF(0, end));
    clock.advance(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(footer->state(), State::Idle);

    // Rows arrive: the next arrival at the new end loads again.
    source.count = 40;
    table->reloadData();
    table->setContentOffset(table->maximumContentOffset());
    ASSERT_TRUE(reaches(calls, 2));

    // Pulling up again at the end loads again at once.
    footer->endRefreshing();
    // A 150-point pull upward while already at the end starts a load again.
    drag(table, QPoint(187, 500), QPoint(187, 350), 10, 16, 300);
    EXPECT_EQ(footer->state(), State::Refreshing);
    ASSERT_TRUE(reaches(calls, 3));
}

TEST_F(RefreshTest, NoMoreDataStopsTheFooterUntilReset)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    table->setRefreshFooter(footer);
    // Set directly, without a refresh having run.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("没有更多数据了"));

    table->setContentOffset(table->maximumContentOffset());
    // Neither a pull at the end nor a tap on the footer may start a load while it is in this
    // state.
    drag(table, QPoint(187, 500), QPoint(187, 350), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(table));
    tap(footer, QPoint(100, 20));
    clock.advance(100);
    EXPECT_EQ(footer->state(), State::NoMoreData);
    EXPECT_EQ(calls, 0);

    // Reset returns it to Idle, after which a tap starts a load again.
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Idle);
    tap(footer, QPoint(100, 20));
    EXPECT_EQ(footer->state(), State::Refreshing);
    footer->endRefreshingWithNoMoreData();
    footer->endRefreshing(); // ending a refresh also leaves the no-more-data state
    EXPECT_EQ(footer->state(), State::Idle);
}

class RefreshFooterKindTest : public RefreshTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(RefreshFooterKindTest, FooterHidesWhileTheListIsEmpty)
{
    // With zero rows the footer is hidden and takes no bottom inset.
    ScrollView* list = makeList(GetParam(), 0);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    list->setRefreshFooter(footer);
    EXPECT_TRUE(footer->isHidden());
    EXPECT_EQ(list->adjustedContentInset().bottom(), 0);
    drag(list, QPoint(187, 500), QPoint(187, 300), 10, 16, 300);
    clock.advance(100);
    EXPECT_EQ(calls, 0);

    // 3 rows make a short list, and the footer shows with its inset.
    reload(list, 3);
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(list->adjustedContentInset().bottom(), RefreshFooter::kDefaultHeight);
    // A short list starts when pulled up and let go.
    drag(list, QPoint(187, 500), QPoint(187, 300), 10, 16, 300);
    EXPECT_EQ(footer->state(), State::Refreshing);
    ASSERT_TRUE(reaches(calls, 1));

    // Emptying the list hides the footer again.
    reload(list, 0);
    EXPECT_TRUE(footer->isHidden());
}

// The footer hides at no rows only: a single row keeps it, whatever the list had before.
TEST_P(RefreshFooterKindTest, OneRowKeepsTheFooter)
{
    // Reaches one row both from an empty list and from a longer one.
    for (const int before : { 0, 5 }) {
        ScrollView* list = makeList(GetParam(), before);
        auto* footer = new RefreshFooter;
        list->setRefreshFooter(footer);
        reload(list, 1);
        EXPECT_FALSE(footer->isHidden()) << "from " << before << " rows";
        EXPECT_EQ(list->adjustedContentInset().bottom(), RefreshFooter::kDefaultHeight) << "from " << before << " rows";
        delete list;
    }
    // Also checks a list that starts with one row, with no reload.
    ScrollView* single = makeList(GetParam(), 1);
    auto* footer = new RefreshFooter;
    single->setRefreshFooter(footer);
    EXPECT_FALSE(footer->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Lists, RefreshFooterKindTest, ::testing::ValuesIn(kListKinds),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(RefreshTest, ResettingNoMoreDataWhileLoadingKeepsLoading)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    table->setRefreshFooter(footer);
    // 30 rows; the load is started by code, not by scrolling.
    footer->beginRefreshing();
    ASSERT_EQ(footer->state(), State::Refreshing);
    ASSERT_TRUE(reaches(calls, 1));

    // Reset while loading leaves the state, the label and the call count alone.
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("正在加载更多的数据..."));
    clock.advance(100);
    EXPECT_EQ(calls, 1);

    footer->endRefreshingWithNoMoreData();
    ASSERT_EQ(footer->state(), State::NoMoreData);
    // Reset out of NoMoreData returns to Idle with the idle label.
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Idle);
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("点击或上拉加载更多"));
}

TEST_F(RefreshTest, ADeletedHeaderOrFooterGivesBackItsRoom)
{
    TableView* table = makeTable(30);
    auto* header = new StockRefreshHeader;
    auto* footer = new RefreshFooter;
    table->setRefreshHeader(header);
    table->setRefreshFooter(footer);
    header->beginRefreshing();
    // While the header refreshes, the top inset is its height and the bottom inset is the footer's
    // height.
    ASSERT_EQ(table->adjustedContentInset(), QMarginsF(0, RefreshHeader::kDefaultHeight, 0, RefreshFooter::kDefaultHeight));

    delete header;
    delete footer;
    // Deleting each one removes its inset and clears the list's reference to it.
    EXPECT_EQ(table->adjustedContentInset(), QMarginsF());
    EXPECT_FALSE(table->refreshHeader());
    EXPECT_FALSE(table->refreshFooter());
    // Moving the offset afterwards must not reach either deleted component.
    table->setContentOffset(QPointF(0, 100)); // nothing left that watches the offset
}

} // namespace
