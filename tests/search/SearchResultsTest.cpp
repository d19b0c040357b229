// The search results: the opener's tab loads first, a tab loads when shown while its kind holds no
// rows, pages go by the rows held, a new keyword replaces every list and silences the old one's
// replies, and failures of a first page show the no-network view behind the list.
#include "SearchFixture.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include "core/app/PushRoute.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "search/SearchResultViewController.h"
#include "search/history/DBManager.h"
#include "search/results/SearchResultView.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Action names, one per results kind. In the tests, tab 0 is news, tab 1 is trails and tab 2 is
// activities.
const QString kNews = QStringLiteral("SearchNewsByKeyword");
const QString kTrails = QStringLiteral("SearchStarTrailByKeyword");
const QString kActs = QStringLiteral("SearchActByKeyword");

class SearchResultsTest : public SearchFixture
{
protected:
    // Opens on tab 1, the trail kind, unless a type is given.
    SearchResultViewController* open(const QString& keyWord, std::optional<int> type = 1) { return openRoute(Route::searchResults(keyWord, type)); }
    SearchResultViewController* openRoute(const Route& route)
    {
        // The route is opened on the first tab's stack. The cast yields null if the route builds
        // some other screen.
        auto* screen = qobject_cast<SearchResultViewController*>(Router::open(route, frame->stack(0)));
        settle();
        return screen;
    }
    // One table serves every tab, and it shows the rows of the selected tab's kind.
    static TableView* list(SearchResultViewController* screen) { return screen->searchResultView()->searchResultTabView(); }
    void tapTab(SearchResultViewController* screen, int kind)
    {
        // Tapped through the window, so the button must really be hit on screen.
        tapThroughWindow(screen->searchResultView()->tabButton(kind));
        settle();
    }
    // Types a keyword into the top bar's field and presses the return key.
    bool submit(SearchResultViewController* screen, const QString& text)
    {
        screen->searchTF()->setText(text);
        // The return key's answer: true only when a new search started.
        return screen->textFieldShouldReturn(screen->searchTF());
    }
};

TEST_F(SearchResultsTest, FromTheSearchPageTheTrailTabLoadsItsFirstPage)
{
    server.setEnvelope(kTrails, 0, trails(3));
    SearchResultViewController* screen = open(QStringLiteral("周杰伦"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(server.waitForRequests(kTrails, 1));
    const RecordedRequest request = server.lastRequest(kTrails);
    // A first page starts at row 0 and asks for 10 rows of the keyword it was opened with.
    EXPECT_EQ(request.params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    EXPECT_EQ(request.params.value(QStringLiteral("pageSize")), QStringLiteral("10"));
    EXPECT_EQ(request.params.value(QStringLiteral("keyword")), QStringLiteral("周杰伦"));
    EXPECT_EQ(screen->searchTF()->text(), QStringLiteral("周杰伦"));
    EXPECT_TRUE(screen->searchResultView()->tabButton(1)->isSelected());
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 3; }));
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(screen->searchResultView()->emptyLabel()->isHidden());
    ASSERT_TRUE(waitForIdleNetwork());
    // Only the opener's tab loads; the news and activity kinds are asked for nothing.
    EXPECT_EQ(server.requestCount(kNews) + server.requestCount(kActs), 0);
    // The stack's own bar stays hidden under the screen's own top bar.
    EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());
}

struct PushRow
{
    const char* name;
    // An undefined value means the payload carries no seekType key at all.
    QJsonValue seekType;
    int tab;
    QString action;
};

class SearchPushTest : public SearchResultsTest, public ::testing::WithParamInterface<PushRow>
{
};

TEST_P(SearchPushTest, TheSeekTypeChoosesTheTabLoaded)
{
    const PushRow& row = GetParam();
    server.setEnvelope(row.action, 0, QJsonArray());
    // A push payload of type 3 with the keyword as its content; seekType is added only when the
    // row has one.
    QJsonObject custom{ { "type", 3 }, { "content", "演唱会" } };
    if (!row.seekType.isUndefined())
        custom.insert(QStringLiteral("seekType"), row.seekType);
    const std::optional<Route> route
        = PushRoute::fromPayload({ { QStringLiteral("custom"), QString::fromUtf8(QJsonDocument(custom).toJson(QJsonDocument::Compact)) } });
    ASSERT_TRUE(route);
    SearchResultViewController* screen = openRoute(*route);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(server.waitForRequests(row.action, 1));
    EXPECT_TRUE(screen->searchResultView()->tabButton(row.tab)->isSelected());
    EXPECT_EQ(screen->currentSearchTypew(), row.tab);
    ASSERT_TRUE(waitForIdleNetwork());
    // Exactly one request in all: only the tab chosen by seekType loads.
    EXPECT_EQ(server.requests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(SeekTypes, SearchPushTest,
    ::testing::Values(
        PushRow{ "activities", 0, 2, kActs }, PushRow{ "trails", 1, 1, kTrails }, PushRow{ "news", 2, 0, kNews }, PushRow{ "unknown", 7, 0, kNews }),
    RowNamed());

TEST_F(SearchResultsTest, ATabLoadsWhenShownEmptyAndNotAgainWhileItHoldsRows)
{
    server.setEnvelope(kTrails, 0, trails(2));
    server.setEnvelope(kNews, 0, news(4));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 2; }));

    tapTab(screen, 0);
    ASSERT_TRUE(server.waitForRequests(kNews, 1));
    // A kind shown for the first time asks for its first page, starting at row 0.
    EXPECT_EQ(server.lastRequest(kNews).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return list(screen)->numberOfRowsInSection(0) == 4; }));

    tapTab(screen, 1);
    // Back on trails, the two rows held are shown again without a new request.
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 2);
    // The selected tab tapped again does nothing.
    tapTab(screen, 1);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kTrails), 1);
    EXPECT_EQ(server.requestCount(kNews), 1);

    // A tab whose first page came back empty is asked again each time it is shown.
    server.setEnvelope(kActs, 0, QJsonArray());
    tapTab(screen, 2);
    ASSERT_TRUE(server.waitForRequests(kActs, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // A first page that came back empty shows the empty text.
    EXPECT_FALSE(screen->searchResultView()->emptyLabel()->isHidden());
    tapTab(screen, 1);
    tapTab(screen, 2);
    // Shown again, the empty activity kind asks a second time.
    ASSERT_TRUE(server.waitForRequests(kActs, 2));
}

TEST_F(SearchResultsTest, PullUpAsksFromTheRowsHeldAndEmptyRepliesKeepThem)
{
    server.setEnvelope(kTrails, 0, trails(10));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 10; }));

    server.setEnvelope(kTrails, 0, QJsonArray());
    // The next page starts from the number of rows held, 10 here. An empty reply keeps those 10
    // rows and does not mark the footer as having no more data.
    screen->loadMore();
    ASSERT_TRUE(server.waitForRequests(kTrails, 2));
    EXPECT_EQ(server.lastRequest(kTrails).params.value(QStringLiteral("startRow")), QStringLiteral("10"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(screen->starTrailAry().size(), 10);
    EXPECT_NE(list(screen)->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    // A pull-down answered by an empty list keeps the rows on screen.
    screen->refreshPrepare();
    ASSERT_TRUE(server.waitForRequests(kTrails, 3));
    // A pull-down always asks from row 0.
    EXPECT_EQ(server.lastRequest(kTrails).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 10);

    server.setEnvelope(kTrails, 0, trails(3, QStringLiteral("more")));
    screen->loadMore();
    // A later page is appended after the rows held: 10 + 3 = 13, ending with "more2".
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 13; }));
    EXPECT_EQ(screen->starTrailAry().last().starTrailInfoID, QStringLiteral("more2"));
}

TEST_F(SearchResultsTest, APullDownDuringAPullUpWinsAndTheLatePageIsDropped)
{
    server.setEnvelope(kTrails, 0, trails(10));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 10; }));

    ScriptedReply slowPage;
    slowPage.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", trails(10, QStringLiteral("late")) } }).toJson();
    slowPage.delayMs = 300;
    // The pull-up's reply is held for 300 ms, while the pull-down's reply comes from the envelope
    // set just after.
    server.enqueueReply(kTrails, slowPage);
    screen->loadMore();
    ASSERT_TRUE(server.waitForRequests(kTrails, 2));
    server.setEnvelope(kTrails, 0, trails(4, QStringLiteral("fresh")));
    screen->refreshPrepare();
    ASSERT_TRUE(server.waitForRequests(kTrails, 3));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 4; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // Still four rows after the network goes idle: the late pull-up page was dropped when it
    // finally came, rather than appended to the fresh list.
    EXPECT_EQ(screen->starTrailAry().size(), 4);
    EXPECT_EQ(screen->starTrailAry().first().starTrailInfoID, QStringLiteral("fresh0"));
}

TEST_F(SearchResultsTest, TheSameOrABlankKeywordDoesNothing)
{
    server.setEnvelope(kTrails, 0, trails(1));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_TRUE(server.waitForRequests(kTrails, 1));
    // " k " trims to the current keyword, and the rest trim to nothing; each one is refused.
    for (const QString& text : { QStringLiteral("k"), QStringLiteral(" k "), QString(), QStringLiteral("  "), QStringLiteral("\u3000\t") })
        EXPECT_FALSE(submit(screen, text)) << text.toStdString();
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kTrails), 1);
    // No new request, and nothing stored. Opening through a route stored nothing either. The
    // fallback marker keeps a failed read from looking empty.
    EXPECT_EQ(DBManager::querySearchHistoryTableByDesc().value_or(QStringList{ "x" }), QStringList{});
}

TEST_F(SearchResultsTest, ANewKeywordIsStoredTrimmedEmptiesEveryListAndSilencesTheOldOne)
{
    server.setEnvelope(kTrails, 0, trails(3));
    server.setEnvelope(kNews, 0, news(2));
    SearchResultViewController* screen = open(QStringLiteral("old"));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 3; }));
    tapTab(screen, 0);
    ASSERT_TRUE(waitUntil([&] { return screen->newsAry().size() == 2; }));

    // The old keyword's page is slow to come; the new keyword goes out before it arrives.
    ScriptedReply late;
    late.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", news(10, QStringLiteral("stale")) } }).toJson();
    late.delayMs = 300;
    server.enqueueReply(kNews, late);
    // A next page of news for the old keyword goes out and is held for 300 ms.
    screen->loadMore();
    ASSERT_TRUE(server.waitForRequests(kNews, 2));

    server.setEnvelope(kNews, 0, news(1, QStringLiteral("new")));
    // Trimmed on both ends, with the inner space kept.
    EXPECT_TRUE(submit(screen, QStringLiteral("  新 词 ")));
    EXPECT_EQ(screen->currentKeyWord(), QStringLiteral("新 词"));
    // The new keyword is stored trimmed.
    EXPECT_EQ(DBManager::querySearchHistoryTableByDesc().value_or(QStringList()), QStringList{ "新 词" });
    // Emptied at once, and the list shows so.
    EXPECT_TRUE(screen->starTrailAry().isEmpty());
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(server.waitForRequests(kNews, 3));
    EXPECT_EQ(server.lastRequest(kNews).params.value(QStringLiteral("keyword")), QStringLiteral("新 词"));
    // The news tab reloads its first page for the new keyword.
    EXPECT_EQ(server.lastRequest(kNews).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    ASSERT_TRUE(waitForIdleNetwork());
    // The held page of ten rows for the old keyword never reached the list; only the new keyword's
    // one row is there.
    ASSERT_EQ(screen->newsAry().size(), 1);
    EXPECT_EQ(screen->newsAry().first().newsInfoID, QStringLiteral("new0"));
    // Only the current tab reloads; the trail tab asks when it is shown.
    EXPECT_EQ(server.requestCount(kTrails), 1);
    tapTab(screen, 1);
    ASSERT_TRUE(server.waitForRequests(kTrails, 2));
    // When the trail tab is shown, it asks for the new keyword.
    EXPECT_EQ(server.lastRequest(kTrails).params.value(QStringLiteral("keyword")), QStringLiteral("新 词"));
}

TEST_F(SearchResultsTest, AFailedFirstPageShowsTheNoNetworkViewBehindTheListUntilATabSwitch)
{
    ScriptedReply refused;
    refused.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kTrails, refused);
    server.setEnvelope(kNews, 0, news(1));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    // The no-network view may not exist until a first page fails, so its existence is checked
    // before its visibility.
    ASSERT_TRUE(waitUntil([&] { return screen->noNetView() && !screen->noNetView()->isHidden(); }));
    const QList<QWidget*> order = screen->view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Among the root view's direct children, the no-network view comes before the result view, so
    // it lies beneath the list.
    EXPECT_LT(order.indexOf(screen->noNetView()), order.indexOf(screen->searchResultView()));
    // Placed at x 0 and y 64 + 58.
    EXPECT_EQ(screen->noNetView()->origin(), QPointF(0, 64 + 58));
    // A failed first page on this screen raises no toast; the no-network view is the only sign of
    // the failure.
    EXPECT_TRUE(frame->toastTexts().isEmpty());

    // Its reload button, seen through the empty list, takes a finger's tap and asks for the
    // current tab's first page again.
    // (The network stack sends a request whose connection dropped once more on its own.)
    const int before = server.requestCount(kTrails);
    tapThroughWindow(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(server.waitForRequests(kTrails, before + 1));
    EXPECT_EQ(server.lastRequest(kTrails).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    ASSERT_TRUE(waitForIdleNetwork());
    // The reload failed as well, so the view stays shown.
    EXPECT_FALSE(screen->noNetView()->isHidden());

    // A failed later page shows nothing.
    tapTab(screen, 0);
    // Switching tabs hides it at once.
    EXPECT_TRUE(screen->noNetView()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return screen->newsAry().size() == 1; }));
    // The news kind fails only after its first page has loaded.
    server.setReply(kNews, refused);
    screen->loadMore();
    ASSERT_TRUE(server.waitForRequests(kNews, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    // A failed next page leaves the no-network view hidden.
    EXPECT_TRUE(screen->noNetView()->isHidden());

    // The list's rows take a finger's tap.
    opened.clear();
    tapRowThroughWindow(list(screen), IndexPath::forRow(0, 0));
    EXPECT_EQ(opened, QList<Route>{ Route::newsDetail(QStringLiteral("n0")) });
}

// The no-network view speaks for the list while it shows: the empty text of an earlier answer does
// not lie over its message and its reload button.
TEST_F(SearchResultsTest, TheNoNetworkViewTakesThePlaceOfTheEmptyText)
{
    server.setEnvelope(kTrails, 0, QJsonArray());
    SearchResultViewController* screen = open(QStringLiteral("k"), 1);
    // An empty first answer puts the empty text on screen first.
    ASSERT_TRUE(waitUntil([&] { return !screen->searchResultView()->emptyLabel()->isHidden(); }));

    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kTrails, dropped);
    // The pull-down's connection is dropped; the no-network view replaces the empty text, which is
    // hidden.
    screen->refreshPrepare();
    ASSERT_TRUE(waitUntil([&] { return screen->noNetView() && !screen->noNetView()->isHidden(); }));
    EXPECT_TRUE(screen->searchResultView()->emptyLabel()->isHidden());

    // The next answer decides again.
    server.setEnvelope(kTrails, 0, QJsonArray());
    // The reload is answered empty, so the empty text returns.
    tapThroughWindow(screen->noNetView()->reloadBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitUntil([&] { return !screen->searchResultView()->emptyLabel()->isHidden(); }));
}

// A reply for a tab the user has left, empty or failed, keeps its rows for that tab and says
// nothing over the tab on screen.
TEST_F(SearchResultsTest, AReplyForATabTheUserHasLeftLeavesTheShownTabAlone)
{
    ScriptedReply slowEmpty;
    slowEmpty.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", QJsonArray() } }).toJson();
    // The trail kind's first page comes back empty, but only after the news tab is already on
    // screen.
    slowEmpty.delayMs = 300;
    server.enqueueReply(kTrails, slowEmpty);
    server.setEnvelope(kNews, 0, news(2));
    SearchResultViewController* screen = open(QStringLiteral("k"), 1);
    ASSERT_TRUE(server.waitForRequests(kTrails, 1));
    tapTab(screen, 0);
    ASSERT_TRUE(waitUntil([&] { return screen->newsAry().size() == 2; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // That late empty reply did not put the empty text over the two news rows.
    EXPECT_TRUE(screen->searchResultView()->emptyLabel()->isHidden());
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 2);

    ScriptedReply slowDrop;
    slowDrop.drop = ScriptedReply::Drop::BeforeReply;
    slowDrop.delayMs = 300;
    // The activity kind's request is dropped after 300 ms, by which time the user has gone back to
    // news.
    server.setReply(kActs, slowDrop);
    tapTab(screen, 2);
    ASSERT_TRUE(server.waitForRequests(kActs, 1));
    tapTab(screen, 0);
    ASSERT_TRUE(waitForIdleNetwork());
    // The late failure neither shows the no-network view nor the empty text, and the news rows
    // stay.
    EXPECT_TRUE(!screen->noNetView() || screen->noNetView()->isHidden());
    EXPECT_TRUE(screen->searchResultView()->emptyLabel()->isHidden());
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 2);
}

TEST_F(SearchResultsTest, BackOnATabThatHoldsRowsTheEmptyTextOfAnotherGoes)
{
    server.setEnvelope(kTrails, 0, trails(2));
    server.setEnvelope(kNews, 0, QJsonArray());
    SearchResultViewController* screen = open(QStringLiteral("k"), 1);
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 2; }));
    tapTab(screen, 0);
    // The empty news answer shows the empty text.
    ASSERT_TRUE(waitUntil([&] { return !screen->searchResultView()->emptyLabel()->isHidden(); }));
    tapTab(screen, 1);
    // Back on trails, which holds rows, the news tab's empty text goes away and the trail rows
    // show without a new request.
    EXPECT_TRUE(screen->searchResultView()->emptyLabel()->isHidden());
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kTrails), 1);
}

TEST_F(SearchResultsTest, WithoutKeywordNothingIsSentAndTheEmptyTextShows)
{
    // Opened with an empty keyword. Tab switches, pull-down and pull-up all send nothing.
    SearchResultViewController* screen = open(QString(), 1);
    tapTab(screen, 0);
    screen->refreshPrepare();
    screen->loadMore();
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(screen->searchResultView()->emptyLabel()->isHidden());
    // The empty text shows, with the screen's no-data message.
    EXPECT_EQ(screen->searchResultView()->emptyLabel()->text(), QStringLiteral("没有相关数据"));
}

TEST_F(SearchResultsTest, RowsOpenTheirDetailsAndATrailIsMarkedAsFromSearch)
{
    server.setEnvelope(kTrails, 0, trails(2));
    server.setEnvelope(kNews, 0, news(2));
    server.setEnvelope(kActs, 0, activities(2));
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_TRUE(waitUntil([&] { return screen->starTrailAry().size() == 2; }));
    const auto tapRow = [&](int row) {
        // Each row is tapped through the window, and the detail it opens is pushed onto the
        // results screen's own stack.
        tapRowThroughWindow(list(screen), IndexPath::forRow(row, 0));
        settle();
        // Back from the detail screen, which the stack's own bar served.
        EXPECT_FALSE(screen->navigationController()->isNavigationBarHidden());
        screen->navigationController()->popViewControllerAnimated(false);
        settle();
    };
    tapRow(1);
    tapTab(screen, 0);
    ASSERT_TRUE(waitUntil([&] { return screen->newsAry().size() == 2; }));
    tapRow(0);
    tapTab(screen, 2);
    ASSERT_TRUE(waitUntil([&] { return screen->activityAry().size() == 2; }));
    tapRow(1);
    ASSERT_EQ(opened.size(), 3);
    // A trail detail carries the true flag; the news and activity details carry none.
    EXPECT_EQ(opened.at(0), Route::trailDetail(QStringLiteral("t1"), true));
    EXPECT_EQ(opened.at(1), Route::newsDetail(QStringLiteral("n0")));
    EXPECT_EQ(opened.at(2), Route::activityDetail(QStringLiteral("a1")));
}

TEST_F(SearchResultsTest, CancelDismissesTheStackAndTheKeyboardMaskCatchesTaps)
{
    server.setEnvelope(kTrails, 0, QJsonArray());
    SearchResultViewController* screen = open(QStringLiteral("k"));
    ASSERT_NE(frame->stack(0)->presentedViewController(), nullptr);
    // Editing the search field brings up the mask button over the screen.
    ASSERT_TRUE(screen->searchTF()->becomeFirstResponder());
    EXPECT_FALSE(screen->maskBtn()->isHidden());
    // A click on the mask ends editing and hides the mask again.
    QTest::mouseClick(screen->maskBtn(), Qt::LeftButton);
    EXPECT_FALSE(screen->searchTF()->isFirstResponder());
    EXPECT_TRUE(screen->maskBtn()->isHidden());

    QTest::mouseClick(screen->cancelBtn(), Qt::LeftButton);
    settle();
    // Cancel dismisses the presented results stack from the first tab's stack.
    EXPECT_EQ(frame->stack(0)->presentedViewController(), nullptr);
}

} // namespace
