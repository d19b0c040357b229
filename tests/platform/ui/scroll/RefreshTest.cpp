#include "ScrollTestSupport.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/StockRefreshHeader.h"
#include "platform/ui/scroll/TableView.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace ScrollTestSupport;
using State = RefreshComponent::State;

namespace {

class Rows : public TableViewDataSource, public CollectionViewDataSource
{
public:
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

    void setState(State state) override
    {
        const State old = this->state();
        RefreshHeader::setState(state);
        if (state == old)
            return;
        ++changes;
        label->setText(state == State::Pulling ? QStringLiteral("松开") : state == State::Refreshing ? QStringLiteral("刷新中") : QStringLiteral("下拉"));
    }

protected:
    void prepare() override
    {
        RefreshHeader::prepare();
        ++prepared;
        resize(width(), 65);
        label = new QLabel(this);
    }
    void placeSubviews() override
    {
        RefreshHeader::placeSubviews();
        if (label)
            label->setGeometry((width() - 120) / 2 + 55, 0, 65, height());
    }
};

class RefreshTest : public ::testing::Test
{
protected:
    void SetUp() override { screen = makeScreen(); }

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

    std::function<void()> counting(int* calls)
    {
        return [calls] { ++*calls; };
    }

    std::unique_ptr<QWidget> screen;
    Rows source;
};

TEST_F(RefreshTest, PullingPastTheHeaderRefreshesOnReleaseAndEndsBackAtRest)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* header = new StockRefreshHeader(counting(&calls));
    table->setRefreshHeader(header);
    QList<State> states;
    QObject::connect(header, &RefreshComponent::stateChanged, [&states](State state) { states.append(state); });

    dragAndHold(table, QPoint(187, 100), QPoint(187, 450));
    EXPECT_EQ(header->state(), State::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("松开立即刷新"));
    EXPECT_GT(header->pullingPercent(), 1.0);
    // The header shows just above the content's top edge.
    EXPECT_EQ(header->geometry().bottom() + 1, qRound(-table->contentOffset().y()));

    release(table, QPoint(187, 450), 300);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("正在刷新数据中..."));
    EXPECT_EQ(table->adjustedContentInset().top(), RefreshHeader::kDefaultHeight);
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }, 2000));
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset(), QPointF(0, -RefreshHeader::kDefaultHeight));
    EXPECT_EQ(header->geometry().top(), 0);

    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(header->stateLabel()->text(), QStringLiteral("下拉可以刷新"));
    EXPECT_EQ(table->adjustedContentInset().top(), 0);
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(states, QList<State>({State::Pulling, State::Refreshing, State::Idle}));
    EXPECT_TRUE(header->lastUpdatedTime().isValid());
}

TEST_F(RefreshTest, EveryKindOfScrollViewPullsToRefresh)
{
    struct Case
    {
        const char* name;
        int pull;
        State expected;
        int expectedCalls;
    };
    const Case cases[] = {
        {"a short pull springs back", 100, State::Idle, 0},
        {"a long pull refreshes", 350, State::Refreshing, 1},
    };
    const std::function<ScrollView*()> kinds[] = {
        [this] { return makeTable(3); },
        [this] { return makeCollection(3); },
        [this] {
            auto* scroll = new ScrollView(QRectF(0, 0, kScreenWidth, kScreenHeight), screen.get());
            scroll->setAnimationTimeScale(kFastTime);
            scroll->show();
            return scroll;
        },
    };
    for (const auto& make : kinds) {
        for (const Case& c : cases) {
            ScrollView* scroll = make();
            SCOPED_TRACE(std::string(scroll->metaObject()->className()) + ": " + c.name);
            int calls = 0;
            scroll->setRefreshHeader(new StockRefreshHeader(counting(&calls)));
            drag(scroll, QPoint(187, 100), QPoint(187, 100 + c.pull), 10, 16, 300);
            EXPECT_EQ(scroll->refreshHeader()->state(), c.expected);
            QTest::qWait(30);
            EXPECT_EQ(calls, c.expectedCalls);
            delete scroll;
        }
    }
}

TEST_F(RefreshTest, AHeaderSubclassLaysOutItsOwnViewsAndIgnoresARepeatedState)
{
    TableView* table = makeTable(30);
    auto* header = new TextHeader;
    table->setRefreshHeader(header);
    EXPECT_EQ(header->prepared, 1);
    EXPECT_EQ(header->geometry(), QRect(0, -65, kScreenWidth, 65));
    EXPECT_EQ(header->label->geometry(), QRect((kScreenWidth - 120) / 2 + 55, 0, 65, 65));

    int reported = 0;
    QObject::connect(header, &RefreshComponent::stateChanged, [&reported] { ++reported; });
    header->setState(State::Pulling);
    header->setState(State::Pulling);
    EXPECT_EQ(header->changes, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(header->label->text(), QStringLiteral("松开"));
    header->setState(State::Idle);

    // Its own height is the threshold: 65 points of pull.
    dragAndHold(table, QPoint(187, 100), QPoint(187, 220));  // about 60 points of pull
    EXPECT_EQ(header->state(), State::Idle);
    release(table, QPoint(187, 220), 300);
    ASSERT_TRUE(waitUntilResting(table));
    drag(table, QPoint(187, 100), QPoint(187, 500), 10, 16, 300);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(header->label->text(), QStringLiteral("刷新中"));
    EXPECT_EQ(table->adjustedContentInset().top(), 65);
}

TEST_F(RefreshTest, BeginRefreshingBringsTheHeaderIntoView)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* header = new StockRefreshHeader(counting(&calls));
    // Asked before it is on a list: it refreshes as soon as it joins one.
    header->beginRefreshing();
    EXPECT_EQ(header->state(), State::WillRefresh);
    table->setRefreshHeader(header);
    EXPECT_TRUE(header->isRefreshing());
    ASSERT_TRUE(waitUntilResting(table));
    EXPECT_EQ(table->contentOffset(), QPointF(0, -RefreshHeader::kDefaultHeight));
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }, 2000));
    header->beginRefreshing();  // already refreshing: no second call
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(RefreshTest, FooterStartsByItselfOncePerArrivalAtTheEnd)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    table->setRefreshFooter(footer);
    ASSERT_FALSE(footer->isHidden());
    EXPECT_EQ(table->adjustedContentInset().bottom(), RefreshFooter::kDefaultHeight);
    const double end = 30 * 44 + RefreshFooter::kDefaultHeight - kScreenHeight;
    EXPECT_EQ(table->maximumContentOffset().y(), end);
    EXPECT_EQ(footer->geometry().top(), 30 * 44);

    table->setContentOffset(QPointF(0, end - 100));
    EXPECT_EQ(footer->state(), State::Idle);
    table->setContentOffset(QPointF(0, end));
    EXPECT_EQ(footer->state(), State::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("正在加载更多的数据..."));
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }, 2000));

    // A page that brought nothing: the end stays in view and nothing starts again by itself.
    footer->endRefreshing();
    table->setContentOffset(QPointF(0, end - 5));
    table->setContentOffset(QPointF(0, end));
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(footer->state(), State::Idle);

    // Rows arrive: the next arrival at the new end loads again.
    source.count = 40;
    table->reloadData();
    table->setContentOffset(table->maximumContentOffset());
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 2; }, 2000));

    // Pulling up again at the end loads again at once.
    footer->endRefreshing();
    drag(table, QPoint(187, 500), QPoint(187, 350), 10, 16, 300);
    EXPECT_EQ(footer->state(), State::Refreshing);
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 3; }, 2000));
}

TEST_F(RefreshTest, NoMoreDataStopsTheFooterUntilReset)
{
    TableView* table = makeTable(30);
    int calls = 0;
    auto* footer = new RefreshFooter(counting(&calls));
    table->setRefreshFooter(footer);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), QStringLiteral("没有更多数据了"));

    table->setContentOffset(table->maximumContentOffset());
    drag(table, QPoint(187, 500), QPoint(187, 350), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(table));
    tap(footer, QPoint(100, 20));
    QTest::qWait(20);
    EXPECT_EQ(footer->state(), State::NoMoreData);
    EXPECT_EQ(calls, 0);

    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Idle);
    tap(footer, QPoint(100, 20));
    EXPECT_EQ(footer->state(), State::Refreshing);
    footer->endRefreshingWithNoMoreData();
    footer->endRefreshing();  // ending a refresh also leaves the no-more-data state
    EXPECT_EQ(footer->state(), State::Idle);
}

TEST_F(RefreshTest, FooterHidesWhileTheListIsEmpty)
{
    const std::function<ScrollView*(int)> kinds[] = {
        [this](int rows) { return makeTable(rows); },
        [this](int rows) { return makeCollection(rows); },
    };
    for (const auto& make : kinds) {
        ScrollView* list = make(0);
        SCOPED_TRACE(list->metaObject()->className());
        int calls = 0;
        auto* footer = new RefreshFooter(counting(&calls));
        list->setRefreshFooter(footer);
        EXPECT_TRUE(footer->isHidden());
        EXPECT_EQ(list->adjustedContentInset().bottom(), 0);
        drag(list, QPoint(187, 500), QPoint(187, 300), 10, 16, 300);
        QTest::qWait(20);
        EXPECT_EQ(calls, 0);

        source.count = 3;
        if (auto* table = qobject_cast<TableView*>(list))
            table->reloadData();
        else
            static_cast<CollectionView*>(list)->reloadData();
        EXPECT_FALSE(footer->isHidden());
        EXPECT_EQ(list->adjustedContentInset().bottom(), RefreshFooter::kDefaultHeight);
        // A short list starts when pulled up and let go.
        drag(list, QPoint(187, 500), QPoint(187, 300), 10, 16, 300);
        EXPECT_EQ(footer->state(), State::Refreshing);
        ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }, 2000));

        source.count = 0;
        if (auto* table = qobject_cast<TableView*>(list))
            table->reloadData();
        else
            static_cast<CollectionView*>(list)->reloadData();
        EXPECT_TRUE(footer->isHidden());
        delete list;
    }
}

TEST_F(RefreshTest, ADeletedHeaderOrFooterGivesBackItsRoom)
{
    TableView* table = makeTable(30);
    auto* header = new StockRefreshHeader;
    auto* footer = new RefreshFooter;
    table->setRefreshHeader(header);
    table->setRefreshFooter(footer);
    header->beginRefreshing();
    ASSERT_EQ(table->adjustedContentInset(), QMarginsF(0, RefreshHeader::kDefaultHeight, 0, RefreshFooter::kDefaultHeight));

    delete header;
    delete footer;
    EXPECT_EQ(table->adjustedContentInset(), QMarginsF());
    EXPECT_FALSE(table->refreshHeader());
    EXPECT_FALSE(table->refreshFooter());
    table->setContentOffset(QPointF(0, 100));  // nothing left that watches the offset
}

} // namespace
