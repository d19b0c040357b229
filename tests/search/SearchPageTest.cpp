// The search page: searches from the keyboard, the chips and the history, trimmed and never blank;
// the history with its clear row; the chip cloud's lines; the hot lists, their empty texts and
// their failures; every way their loads end, leaving the page before they come among them.
#include "SearchFixture.h"
#include "support/BeforeTheSessionEnds.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewCell.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "search/SearchResultViewController.h"
#include "search/SearchViewController.h"
#include "search/bar/CustomSearchBar.h"
#include "search/history/DBManager.h"
#include "search/page/SearchRecordView.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace {

// Action names that the fake server matches requests and scripted replies by. The page asks for
// the first two when it appears. The third is the trail search that a results screen opened from
// the page asks for first.
const QString kHotKeyWords = QStringLiteral("QueryHeatSearchKeyWords");
const QString kHotTrails = QStringLiteral("QueryHotSearchStarTrailList");
const QString kTrails = QStringLiteral("SearchStarTrailByKeyword");

class SearchPageTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // Default answers for every test in this suite: one hot keyword, two hot trails whose ids
        // are built from "hot" plus their index (so row 1 opens "hot1"), and an empty trail
        // search, so a presented results screen has no rows to show.
        server.setEnvelope(kHotKeyWords, 0, QJsonArray{ QJsonObject{ { "keyName", "周杰伦" } } });
        server.setEnvelope(kHotTrails, 0, trails(2, QStringLiteral("hot")));
        server.setEnvelope(kTrails, 0, QJsonArray());
    }

    SearchViewController* openPage()
    {
        // Pushed unanimated onto the first tab's stack. The settle lets the page appear, and
        // appearing is what starts its hot-list requests.
        auto* page = new SearchViewController;
        frame->stack(0)->pushViewController(page, false);
        settle();
        return page;
    }
    SearchResultViewController* presentedResults() const
    {
        // The results screen is the root of a navigation controller presented from the first
        // stack. Anything else presented, or nothing at all, yields null.
        auto* stack = qobject_cast<NavigationController*>(frame->stack(0)->presentedViewController());
        return stack ? qobject_cast<SearchResultViewController*>(stack->viewControllers().value(0)) : nullptr;
    }
    void dismissResults()
    {
        // Dismissed unanimated and settled, so the page is back on screen with its history
        // reloaded before the next step searches again.
        if (ViewController* presented = frame->stack(0)->presentedViewController())
            presented->dismissViewController(false);
        settle();
    }
    // The history as stored, newest first. A failed read yields a marker list instead of an empty
    // one, so an expected empty list tells an emptied table apart from a query that failed.
    static QStringList stored() { return DBManager::querySearchHistoryTableByDesc().value_or(QStringList{ "<nothing>" }); }
};

class BlankSearchTest : public SearchPageTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BlankSearchTest, StoresNothingAndPresentsNothing)
{
    SearchViewController* page = openPage();
    // Both ways into a search must refuse the text: the return key answers false, and the direct
    // call returns false.
    page->searchBar()->searchTF()->setText(QString::fromUtf8(GetParam()));
    EXPECT_EQ(page->customSearchBarShouldReturn(page->searchBar()), std::optional<bool>(false));
    EXPECT_FALSE(page->searchDataByKeyWord(QString::fromUtf8(GetParam())));
    settle();
    EXPECT_EQ(frame->stack(0)->presentedViewController(), nullptr);
    // Nothing presented and nothing stored: a blank keyword never reaches the history table.
    EXPECT_EQ(stored(), QStringList{});
}

// Empty, ASCII spaces, an ideographic space, a tab, and a mix with a newline: each trims to
// nothing. The raw texts cannot be test names, so instances are named Blank0 to Blank4 by index.
INSTANTIATE_TEST_SUITE_P(Inputs, BlankSearchTest, ::testing::Values("", "   ", "\u3000", "\t", " \n\u3000 "),
    [](const ::testing::TestParamInfo<const char*>& info) { return "Blank" + std::to_string(info.index); });

TEST_F(SearchPageTest, TheReturnKeySearchesTheTrimmedTextOnTheTrailTab)
{
    SearchViewController* page = openPage();
    // Leading and trailing ASCII spaces, the ideographic space and the tab are trimmed off. The
    // space inside the keyword is kept, so the expected keyword still holds it.
    page->searchBar()->searchTF()->setText(QStringLiteral(" \u3000周 杰伦\t "));
    EXPECT_EQ(page->customSearchBarShouldReturn(page->searchBar()), std::optional<bool>(true));
    settle();
    SearchResultViewController* results = presentedResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->currentKeyWord(), QStringLiteral("周 杰伦"));
    // The return key opens the results on tab 1, the trail kind, which is why the trail search is
    // the request checked below.
    EXPECT_EQ(results->currentSearchTypew(), 1);
    EXPECT_EQ(stored(), QStringList{ "周 杰伦" });
    ASSERT_TRUE(server.waitForRequests(kTrails, 1));
    EXPECT_EQ(server.lastRequest(kTrails).params.value(QStringLiteral("keyword")), QStringLiteral("周 杰伦"));
}

// Return pressed again, or a chip tapped, while the results still slide up: one results screen
// opens, and the ones refused are gone without asking for anything.
TEST_F(SearchPageTest, ReturnTwiceOrAChipWhileTheResultsSlideUpOpensOneResultsScreen)
{
    // Each results screen the registry builds is recorded through a wrapping factory. A QPointer
    // turns null once its screen is deleted, so counting the non-null ones shows how many screens
    // survived.
    QList<QPointer<ViewController>> made;
    const ScreenRegistry::Factory real = ScreenRegistry::factory(Destination::SearchResults);
    ScopedScreenFactory counting(Destination::SearchResults, [&](const Route& route) {
        ViewController* screen = real(route);
        made << screen;
        return screen;
    });
    SearchViewController* page = openPage();
    // Waiting for the hot keyword makes sure item 0 of the chip cloud exists before the chip tap
    // below.
    ASSERT_TRUE(waitUntil([&] { return page->hotKeyWordAry().size() == 1; }));
    page->searchBar()->searchTF()->setText(QStringLiteral("演唱会"));
    EXPECT_EQ(page->customSearchBarShouldReturn(page->searchBar()), std::optional<bool>(true));
    // The second return and the chip tap come before any settle, so all three land while the first
    // results screen is still being presented.
    page->customSearchBarShouldReturn(page->searchBar());
    page->didSelectItemAtIndexPath(page->searchRecordView()->hotKeyWordCollectionView(), IndexPath::forItem(0, 0));
    settle();
    ASSERT_NE(presentedResults(), nullptr);
    EXPECT_EQ(presentedResults()->currentKeyWord(), QStringLiteral("演唱会"));
    // Three attempts built three screens, but only one is still alive, and only one trail search
    // went out. The refused screens asked for nothing before they were deleted.
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(std::count_if(made.cbegin(), made.cend(), [](const QPointer<ViewController>& screen) { return !screen.isNull(); }), 1);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kTrails), 1);
}

TEST_F(SearchPageTest, TheHistoryShowsNewestFirstWithTheClearRowAndIsEmptiedByIt)
{
    SearchViewController* page = openPage();
    TableView* history = page->searchRecordView()->searchRecordTabView();
    // An empty history: only the header, no clear row.
    EXPECT_EQ(history->numberOfRowsInSection(0), 0);

    // Each search is stored, and dismissing the results brings the page back so it reloads the
    // history it lists.
    EXPECT_TRUE(page->searchDataByKeyWord(QStringLiteral("k1")));
    dismissResults();
    EXPECT_TRUE(page->searchDataByKeyWord(QStringLiteral("k2")));
    dismissResults();
    // Newest first, with the clear row's text appended as the last entry of the array itself. The
    // table's row count therefore includes the clear row: 2 keywords + 1 = 3.
    EXPECT_EQ(page->searchRecordAry(), (QStringList{ "k2", "k1", "清空搜索历史" }));
    EXPECT_EQ(history->numberOfRowsInSection(0), 3);

    // A history row searches its keyword, which moves to the top.
    tapRowThroughWindow(history, IndexPath::forRow(1, 0));
    // Row 1 was "k1". Searching it again stores it anew, so it moves ahead of "k2".
    settle();
    ASSERT_NE(presentedResults(), nullptr);
    EXPECT_EQ(presentedResults()->currentKeyWord(), QStringLiteral("k1"));
    dismissResults();
    EXPECT_EQ(page->searchRecordAry(), (QStringList{ "k1", "k2", "清空搜索历史" }));

    // Row 2 is now the clear row. Tapping it empties the array, the table and the stored table
    // alike, and presents no results screen.
    tapRowThroughWindow(history, IndexPath::forRow(2, 0));
    EXPECT_TRUE(page->searchRecordAry().isEmpty());
    EXPECT_EQ(history->numberOfRowsInSection(0), 0);
    EXPECT_EQ(stored(), QStringList{});
    EXPECT_EQ(frame->stack(0)->presentedViewController(), nullptr);
}

TEST_F(SearchPageTest, ChipsBreakToTheLeftEdgeAndNeverCrossTheRightOne)
{
    QJsonArray keyWords;
    // Twenty names of one to six characters, cycling, so the chip widths vary and the cloud must
    // break onto several lines.
    for (int i = 0; i < 20; ++i)
        keyWords.append(QJsonObject{ { "keyName", QString(1 + i % 6, QChar(u'星')) } });
    server.setEnvelope(kHotKeyWords, 0, keyWords);
    SearchViewController* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->hotKeyWordAry().size() == 20; }));
    CollectionView* cloud = page->searchRecordView()->hotKeyWordCollectionView();
    cloud->layoutIfNeeded();
    // Starts as a null rect and is only read from the second chip on.
    QRectF previous;
    int lines = 1;
    for (int i = 0; i < 20; ++i) {
        const QRectF chip = cloud->layoutAttributesForItemAtIndexPath(IndexPath::forItem(i, 0)).frame;
        EXPECT_EQ(chip.height(), 34);
        // A small tolerance, since chip widths come from measured text and may not be whole
        // numbers.
        EXPECT_LE(chip.right(), cloud->frameWidth() + 1e-9) << i;
        if (i == 0) {
            // The layout's rules as checked here: each chip is 34 high, the first sits at (10,
            // 10), chips on one line are 10 apart, and a new line starts at x 10 and 44 lower (34
            // high plus a 10 gap).
            EXPECT_EQ(chip.topLeft(), QPointF(10, 10));
        } else if (chip.top() == previous.top()) {
            EXPECT_DOUBLE_EQ(chip.left(), previous.right() + 10) << i;
        } else {
            ++lines;
            EXPECT_EQ(chip.left(), 10) << i;
            EXPECT_DOUBLE_EQ(chip.top(), previous.top() + 44) << i;
            // It broke because it did not fit after the one before.
            EXPECT_GT(previous.right() + 10 + chip.width(), cloud->frameWidth()) << i;
        }
        previous = chip;
    }
    // At least three lines, so the break rule was exercised more than once.
    EXPECT_GT(lines, 2);
    // The layout's content size equals the cloud's own frame size.
    EXPECT_EQ(cloud->collectionViewLayout()->collectionViewContentSize(), cloud->frame().size());
}

TEST_F(SearchPageTest, ChipsSearchTheirTextAndBlankOrMissingNamesStartNothing)
{
    server.setEnvelope(kHotKeyWords, 0,
        QJsonArray{ QJsonObject{ { "keyName", " 演唱会 " } }, QJsonObject{ { "keyId", 1 } }, QJsonObject{ { "keyName", "\u3000" } },
            QJsonObject{ { "keyName", 42 } } });
    SearchViewController* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->hotKeyWordAry().size() == 4; }));
    CollectionView* cloud = page->searchRecordView()->hotKeyWordCollectionView();
    // Item 1 has no name and item 2 trims to nothing; neither tap presents a results screen.
    tapItemThroughWindow(cloud, IndexPath::forItem(1, 0));
    tapItemThroughWindow(cloud, IndexPath::forItem(2, 0));
    settle();
    EXPECT_EQ(frame->stack(0)->presentedViewController(), nullptr);
    tapItemThroughWindow(cloud, IndexPath::forItem(3, 0));
    settle();
    ASSERT_NE(presentedResults(), nullptr);
    // The number is turned into its text and searched as "42".
    EXPECT_EQ(presentedResults()->currentKeyWord(), QStringLiteral("42"));
    dismissResults();
    tapItemThroughWindow(cloud, IndexPath::forItem(0, 0));
    settle();
    // The padded name is stored trimmed. It was tapped last, so it comes first, and the two blank
    // chips stored nothing.
    EXPECT_EQ(stored(), (QStringList{ "演唱会", "42" }));
}

TEST_F(SearchPageTest, AHotTrailOpensItsDetail)
{
    SearchViewController* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->hotStarTrailAry().size() == 2; }));
    // With rows present, the trail list's empty text is hidden.
    EXPECT_TRUE(page->searchRecordView()->hotStarTrailEmptyView()->isHidden());
    tapRowThroughWindow(page->searchRecordView()->hotStarTrailTabView(), IndexPath::forRow(1, 0));
    // The fixture records each route opened. A single tap must open exactly one: the detail of the
    // tapped trail.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), Route::trailDetail(QStringLiteral("hot1")));
}

TEST_F(SearchPageTest, EmptyHotListsShowTheirEmptyTexts)
{
    server.setEnvelope(kHotKeyWords, 0, QJsonArray());
    // An empty array and a null datastr both count as an empty answer.
    server.setEnvelope(kHotTrails, 0, QJsonValue(QJsonValue::Null));
    SearchViewController* page = openPage();
    // Waiting for the trail request and then for an idle network makes sure both answers were
    // handled before the views are checked.
    ASSERT_TRUE(server.waitForRequests(kHotTrails, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_FALSE(page->searchRecordView()->hotKeyWordEmptyView()->isHidden());
    EXPECT_FALSE(page->searchRecordView()->hotStarTrailEmptyView()->isHidden());
    // An empty answer is not a failure, so no toast is raised.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_F(SearchPageTest, EachFailedHotListRaisesItsOwnToast)
{
    ScriptedReply refused;
    // The connection is dropped before any reply is sent, for both hot lists.
    refused.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kHotKeyWords, refused);
    server.setReply(kHotTrails, refused);
    openPage();
    // Each failed list raises the same failure text on its own, so it is seen twice.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().count(SearchViewController::failureText()) == 2; }));
}

TEST_F(SearchPageTest, LeavingBeforeTheHotListsCameCancelsThemAndTheNextAppearanceAsksAgain)
{
    ScriptedReply slow;
    // Only the first request of each list gets the slow, queued reply. Later requests get the
    // SetUp defaults: one keyword and two trails.
    slow.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", QJsonArray{ QJsonObject{ { "keyName", "慢" } } } } }).toJson();
    slow.delayMs = 400;
    server.enqueueReply(kHotKeyWords, slow);
    ScriptedReply slowTrails = slow;
    slowTrails.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", trails(1, QStringLiteral("slow")) } }).toJson();
    server.enqueueReply(kHotTrails, slowTrails);
    SearchViewController* page = openPage();
    ASSERT_TRUE(server.waitForRequests(kHotKeyWords, 1));
    ASSERT_TRUE(server.waitForRequests(kHotTrails, 1));

    auto* other = new ViewController;
    // Another screen covers the page while both replies are still delayed.
    frame->stack(0)->pushViewController(other, false);
    settle();
    ASSERT_TRUE(waitForIdleNetwork());
    // The late replies were dropped: no rows were taken in and no toast was raised while the page
    // was hidden.
    EXPECT_TRUE(page->hotKeyWordAry().isEmpty());
    EXPECT_TRUE(page->hotStarTrailAry().isEmpty());
    EXPECT_TRUE(frame->toastTexts().isEmpty());

    // Coming back asks for both lists again.
    frame->stack(0)->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(server.waitForRequests(kHotKeyWords, 2));
    ASSERT_TRUE(server.waitForRequests(kHotTrails, 2));
    // Two trails shows that the default answer was taken; the slow reply held only one trail.
    ASSERT_TRUE(waitUntil([&] { return page->hotKeyWordAry().size() == 1 && page->hotStarTrailAry().size() == 2; }));

    // Lists that came are not asked for again.
    frame->stack(0)->pushViewController(new ViewController, false);
    settle();
    frame->stack(0)->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(waitForIdleNetwork());
    // Still two requests each: lists that were answered are not asked for again when the page
    // reappears.
    EXPECT_EQ(server.requestCount(kHotKeyWords), 2);
    EXPECT_EQ(server.requestCount(kHotTrails), 2);
}

// How the two hot lists' loads end while the page waits for them, each the same for both lists.
enum class HotListEnding { Rows, Empty, Failed, Expired, ExpiredAfterAnotherLogin, LeftBeforeTheReply };

struct HotListEndingRow
{
    // The row's name is printed in place of its fields when a test fails, through PrintTo.
    const char* name;
    HotListEnding ending;
    // What the page shows once the load has ended, and what its next appearance asks.
    bool emptyTexts;
    bool askedAgain;
    // How many times the failure toast appears. Each failing list raises its own, so a failed
    // ending expects 2.
    int failureToasts;
    friend void PrintTo(const HotListEndingRow& row, std::ostream* os) { *os << row.name; }
};

// A failure shows the empty texts and is not asked again. An expired reply, whether or not another
// login came first, and leaving before the reply both show nothing and are asked again.
const HotListEndingRow kHotListEndingRows[] = {
    { "a reply with rows", HotListEnding::Rows, false, false, 0 },
    { "an empty reply", HotListEnding::Empty, true, false, 0 },
    { "a failed request", HotListEnding::Failed, true, false, 2 },
    { "an expired reply", HotListEnding::Expired, false, true, 0 },
    { "an expired reply after another login", HotListEnding::ExpiredAfterAnotherLogin, false, true, 0 },
    { "leaving before the reply", HotListEnding::LeftBeforeTheReply, false, true, 0 },
};

class SearchHotListEndingTest : public SearchPageTest, public ::testing::WithParamInterface<HotListEndingRow>
{
protected:
    // The page as the tab bar shows it: the root of the second tab, on screen.
    SearchViewController* openTab()
    {
        auto* page = new SearchViewController;
        // The page becomes the only screen on the second tab's stack, and selecting that tab puts
        // it on screen.
        frame->stack(1)->setViewControllers({ page });
        frame->tabs()->setSelectedIndex(1);
        settle();
        return page;
    }
    void selectTab(int index)
    {
        // Settled after each switch, so the page's appearance and disappearance callbacks have
        // run.
        frame->tabs()->setSelectedIndex(index);
        settle();
    }
    // The first reply of each list, held by the server until its gate opens.
    void scriptFirstReplies(HotListEnding ending, ReplyGate& keyWordsGate, ReplyGate& trailsGate)
    {
        // Builds one list's gated first reply for the row's ending. Empty swaps in an empty
        // datastr, Failed keeps a normal body but answers status 500, and both expiries answer
        // errorcode 1 with a message while still carrying rows, which the page must not take in.
        const auto reply = [&](const QJsonArray& rows, ReplyGate& gate) {
            QJsonObject envelope{ { "errorcode", 0 }, { "datastr", rows } };
            ScriptedReply scripted;
            scripted.gate = &gate;
            switch (ending) {
            case HotListEnding::Empty:
                envelope.insert("datastr", QJsonArray());
                break;
            case HotListEnding::Failed:
                scripted.status = 500;
                break;
            case HotListEnding::Expired:
            case HotListEnding::ExpiredAfterAnotherLogin:
                envelope = QJsonObject{ { "errorcode", 1 }, { "message", "登录已过期" }, { "datastr", rows } };
                break;
            case HotListEnding::Rows:
            case HotListEnding::LeftBeforeTheReply:
                break;
            }
            scripted.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
            return scripted;
        };
        // The first replies carry one keyword and one trail. A request asked again gets the SetUp
        // defaults (one keyword, two trails), so two trails marks a second answer.
        server.enqueueReply(kHotKeyWords, reply(QJsonArray{ QJsonObject{ { "keyName", "先到" } } }, keyWordsGate));
        server.enqueueReply(kHotTrails, reply(trails(1, QStringLiteral("first")), trailsGate));
    }
    bool emptyTextShown(const SearchViewController* page) const
    {
        // True when either list's empty text is visible.
        return !page->searchRecordView()->hotKeyWordEmptyView()->isHidden() || !page->searchRecordView()->hotStarTrailEmptyView()->isHidden();
    }
};

// Each list says it is empty only once it was answered empty, or could not be had; until then,
// and after a load that expired or was cut short by leaving, it shows nothing, and such a load
// ends its spinner and is asked again when the page shows next. A list that was answered is not.
TEST_P(SearchHotListEndingTest, TheEmptyTextsFollowTheAnswersAndAnUnansweredListIsAskedAgain)
{
    const HotListEndingRow& row = GetParam();
    // The hot words' reply, whose request the spinner is for, comes first: once it ends, the
    // spinner is gone, whatever the other list's request does after.
    ReplyGate keyWordsGate;
    ReplyGate trailsGate;
    // The replies are queued before the page opens, so its first requests are the ones held behind
    // the gates.
    scriptFirstReplies(row.ending, keyWordsGate, trailsGate);
    SearchViewController* page = openTab();
    ASSERT_TRUE(server.waitForRequests(kHotKeyWords, 1));
    ASSERT_TRUE(server.waitForRequests(kHotTrails, 1));
    EXPECT_TRUE(page->searchRecordView()->hotKeyWordEmptyView()->isHidden()) << "no answer yet";
    EXPECT_TRUE(page->searchRecordView()->hotStarTrailEmptyView()->isHidden()) << "no answer yet";
    // Both requests are out and held, and the spinner is up.
    ASSERT_TRUE(spinnerShowing(frame->window()));

    std::optional<bool> spinnerAtExpiry;
    std::optional<bool> emptyTextAtExpiry;
    // The probe's callback records the spinner and the empty texts once, on its first run; the
    // guard keeps later runs from overwriting that.
    const BeforeTheSessionEnds probe(frame->delegate(), [&] {
        if (spinnerAtExpiry)
            return;
        spinnerAtExpiry = spinnerShowing(frame->window());
        emptyTextAtExpiry = emptyTextShown(page);
    });
    // Leaving: the first tab is selected while both replies are still held.
    if (row.ending == HotListEnding::LeftBeforeTheReply)
        selectTab(0);
    if (row.ending == HotListEnding::ExpiredAfterAnotherLogin)
        logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    keyWordsGate.open();
    // The hot keywords' reply is let through first, and the spinner must go away before the
    // trails' reply is released.
    ASSERT_TRUE(waitUntil([&] { return !spinnerShowing(frame->window()); }));
    trailsGate.open();
    ASSERT_TRUE(waitForIdleNetwork());
    // Waiting on both the network and the queued calls makes sure every reply has been fully
    // handled.
    ASSERT_TRUE(waitForQueuedCalls());

    EXPECT_EQ(emptyTextShown(page), row.emptyTexts);
    EXPECT_FALSE(spinnerShowing(frame->window()));
    // Only when the probe ran: at that moment the spinner was already gone and no empty text
    // showed.
    if (spinnerAtExpiry) {
        EXPECT_FALSE(*spinnerAtExpiry) << "the page ends its own spinner";
        EXPECT_FALSE(*emptyTextAtExpiry);
    }
    EXPECT_EQ(frame->toastTexts().count(SearchViewController::failureText()), row.failureToasts);
    // The server's expiry message is never shown as a toast.
    EXPECT_FALSE(frame->toastTexts().contains("登录已过期"));

    // The page shows again: when the login screen an expiry brought up goes, or back from another
    // tab.
    if (ViewController* login = frame->presentedLoginStack()) {
        // An expiry brought up a login screen; dismissing it is what makes the page appear again.
        login->dismissViewController(false);
        settle();
    } else {
        // After leaving, the first tab is already selected, so only the second is chosen again.
        if (row.ending != HotListEnding::LeftBeforeTheReply)
            selectTab(0);
        selectTab(1);
    }
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    // Lists left unanswered were asked a second time; answered or failed lists were not.
    const int asked = row.askedAgain ? 2 : 1;
    EXPECT_EQ(server.requestCount(kHotKeyWords), asked);
    EXPECT_EQ(server.requestCount(kHotTrails), asked);
    if (row.askedAgain) {
        // The second answers are the SetUp defaults, and with rows present no empty text shows.
        EXPECT_EQ(page->hotKeyWordAry().size(), 1);
        EXPECT_EQ(page->hotStarTrailAry().size(), 2);
        EXPECT_FALSE(emptyTextShown(page));
    }
}

// Each instance is named through RowNamed, from its row.
INSTANTIATE_TEST_SUITE_P(Endings, SearchHotListEndingTest, ::testing::ValuesIn(kHotListEndingRows), RowNamed());

} // namespace
