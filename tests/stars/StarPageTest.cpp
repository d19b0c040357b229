// A star's page pushed with a followed-star record, as its opener would, against the scripted
// server: the opening requests, the tabs with their offsets, the bar fading in and the tab bar
// pinning as the list scrolls, following the star and its fans, pages that overlap, the
// placeholder with its retry, "更多", and the blurred background made once per picture.
#include "StarScreenFixture.h"

#include "content/news/cells/NewsCell.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/detail/FansCell.h"
#include "stars/detail/StarDetailView.h"
#include "stars/detail/StarDetailViewController.h"
#include "support/ReplyGate.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/itinerary/TravelViewController.h"

#include <QBuffer>
#include <QPointer>
#include <QTest>

namespace {

// These are the operation names the scripted server answers and counts by. Each test sets the
// reply for a name before the request that uses it goes out.
const QString kStar = QStringLiteral("QueryStarInfo");
const QString kNews = QStringLiteral("QueryStarNewsInfos");
const QString kAlbums = QStringLiteral("QueryStarAlbumList");
const QString kVideos = QStringLiteral("QueryStarVedioCollections");
const QString kFans = QStringLiteral("QueryStarFans");
const QString kFollowStar = QStringLiteral("PayOrCancelAttentionStar");
const QString kFollowUser = QStringLiteral("PayOrCancelAttentionUser");

// Star 42 with five followers, not followed. headImg is empty unless a test passes a picture URL,
// so only the background test has a picture to blur.
QJsonObject starObject(const QString& headImg = QString())
{
    return QJsonObject{ { "starInfoId", 42 }, { "starName", "林知夏" }, { "headImg", headImg }, { "attentionedCount", 5 }, { "isAttention", 0 } };
}

// Builds count news entries numbered from first. news(10, 10) is a second page with ids 10 to 19,
// and news(4, 100) a replacement page with ids 100 to 103.
QJsonArray news(int count, int first = 0)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "newsInfoId", first + i }, { "title", QStringLiteral("新闻%1").arg(first + i) } });
    return list;
}

// Fans f0, f1 and onward, all with focusStatus 0, so every follow button starts unselected.
QJsonArray fans(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "userInfoId", QStringLiteral("f%1").arg(i) }, { "nickName", QStringLiteral("粉丝%1").arg(i) }, { "focusStatus", 0 } });
    return list;
}

// A 64 by 64 PNG of one colour, red 200 and green 40, served as the star's picture. The blur check
// compares its channels against these two values.
QByteArray png()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class StarPageTest : public StarScreenFixture
{
protected:
    // Pushes the page for star 42 without animation and waits only until it is visible. Replies
    // must be set before the call, since the page sends its requests as it opens.
    void open()
    {
        logIn();
        screen = new StarDetailViewController;
        screen->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { "starInfoId", 42 } }));
        frame->stack(0)->pushViewController(screen, false);
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->visibleViewController() == screen; }));
    }

    // Opens the page with the star and `newsRows` news, and waits for them.
    void openLoaded(int newsRows = 10)
    {
        server.setReply(kStar, envelope(starObject()));
        server.setReply(kNews, envelope(news(newsRows)));
        open();
        // page() is checked before list() because starDetailView() is absent until the star has
        // loaded.
        ASSERT_TRUE(waitUntil([&] { return page() && list()->numberOfRowsInSection(0) == newsRows; }));
        // Waiting for an idle network means later request counts start from the opening's one star
        // request and one news request.
        ASSERT_TRUE(waitForIdleNetwork());
    }

    StarDetailView* page() const { return screen->starDetailView(); }
    TableView* list() const { return page()->starTabView(); }
    Button* tab(int index) const { return screen->sectionView()->findChild<Button*>(QStringLiteral("tab%1").arg(index)); }
    int rows() const { return list()->numberOfRowsInSection(0); }

    QPointer<StarDetailViewController> screen;
};

TEST_F(StarPageTest, OpeningAsksForTheStarThenItsFirstNewsPage)
{
    openLoaded();
    const RecordedRequest star = server.lastRequest(kStar);
    // "u1" here and "SESSION-TOKEN" in the follow tests come from logIn.
    EXPECT_EQ(star.params.value("userId"), "u1");
    EXPECT_EQ(star.params.value("starInfoId"), "42");
    const RecordedRequest first = server.lastRequest(kNews);
    // The first page starts at row 0 with ten rows per page, which is why openLoaded defaults to
    // ten.
    EXPECT_EQ(first.params.value("startRow"), "0");
    EXPECT_EQ(first.params.value("pageSize"), "10");
    EXPECT_EQ(first.params.value("starInfoId"), "42");
    // The news tab is the one selected on opening.
    EXPECT_EQ(screen->sourceType(), StarDetailViewController::News);
    EXPECT_EQ(screen->selectedKey(), "STAR_NEWS_KEY");
    EXPECT_TRUE(tab(0)->isSelected());
    EXPECT_TRUE(frame->stack(0)->isNavigationBarHidden());
    EXPECT_TRUE(waitForHudGone());
    EXPECT_EQ(page()->nameLab()->text(), "林知夏");
    EXPECT_EQ(page()->fansNumLab()->text(), "粉丝 5");
    EXPECT_EQ(page()->concernBtn()->currentTitle(), "关注");
    // An unfollowed star shows its button at full opacity; a followed one shows it at 0.7.
    EXPECT_EQ(page()->concernBtn()->alpha(), 1);
    EXPECT_EQ(list()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), StarDetailViewController::kNewsRowHeight);
    // The tab bar sits directly under the header, at full width 375 and height 45.
    EXPECT_EQ(screen->sectionView()->frame(), QRectF(0, StarDetailView::kHeaderHeight, 375, 45));
    // Leaving the page brings the bar back.
    frame->stack(0)->popViewControllerAnimated(false);
    // The bar must be back as soon as the unanimated pop returns.
    EXPECT_FALSE(frame->stack(0)->isNavigationBarHidden());
}

TEST_F(StarPageTest, TabsLoadOnceAndKeepTheirRows)
{
    openLoaded();
    // Held until the spinner has been seen: however slow the machine, the reply cannot end it first.
    ReplyGate fansGate;
    ScriptedReply heldFans = envelope(fans(3));
    heldFans.gate = &fansGate;
    server.setReply(kFans, heldFans);
    tapThroughWindow(tab(3));
    ASSERT_TRUE(server.waitForRequests(kFans, 1));
    // The HUD must be up while the gate still holds the fans reply.
    EXPECT_TRUE(hudShowing());
    fansGate.open();
    const RecordedRequest request = server.lastRequest(kFans);
    // The fans request also starts at row 0 and carries the user and the star.
    EXPECT_EQ(request.params.value("startRow"), "0");
    EXPECT_EQ(request.params.value("userId"), "u1");
    EXPECT_EQ(request.params.value("starInfoId"), "42");
    ASSERT_TRUE(waitUntil([&] { return rows() == 3; }));
    EXPECT_TRUE(waitForHudGone());
    EXPECT_EQ(screen->selectedKey(), "STAR_FANS_KEY");
    // Each tab is a quarter of 375 wide and the cursor sits 10 into its tab. Under tab 3 its left
    // edge is therefore 3 × 93.75 + 10 = 291.25. It is waited for rather than read at once.
    EXPECT_TRUE(waitUntil([&] { return screen->cursorView()->left() == 3 * 375 * 0.25 + 10; }));
    EXPECT_EQ(list()->rectForRowAtIndexPath(IndexPath(0, 0)).height(), FansCell::kRowHeight);

    tapThroughWindow(tab(0));
    // Back on news, the ten rows return without a new request.
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(server.requestCount(kNews), 1);
    // The selected tab again: nothing.
    tapThroughWindow(tab(0));
    // The second tap on the already selected tab also sends no request.
    EXPECT_EQ(server.requestCount(kNews), 1);

    // Albums are asked for and show no rows.
    server.setReply(kAlbums, envelope(QJsonArray{ QJsonObject{ { "multimediaAlbumId", 1 } } }));
    tapThroughWindow(tab(1));
    ASSERT_TRUE(server.waitForRequests(kAlbums, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // One album comes back, yet the list shows no rows for this tab.
    EXPECT_EQ(rows(), 0);
    server.setReply(kVideos, envelope(QJsonArray()));
    tapThroughWindow(tab(2));
    ASSERT_TRUE(server.waitForRequests(kVideos, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // The videos tab, answered with an empty list, also shows no rows.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(StarPageTest, TheBarFadesInAndTheTabBarPinsAsTheListScrolls)
{
    openLoaded();
    // The name label's top is the offset at which the replacement bar becomes fully opaque.
    const double nameTop = page()->nameLab()->top();
    // The offset at which the tab bar, moving up with the header, reaches y 64 and stays there.
    const double pinned = StarDetailView::kHeaderHeight - 64;
    struct Step
    {
        double offset;
        double alpha;
        double barTop;
    };
    // Alpha is the offset divided by nameTop, held between 0 and 1, so half of nameTop gives 0.5
    // and -40 gives 0. The bar's top is kHeaderHeight minus the offset until it reaches 64. A pull
    // down to -40 drops it to kHeaderHeight + 40.
    const Step steps[] = {
        { 0, 0, StarDetailView::kHeaderHeight },
        { nameTop / 2, 0.5, StarDetailView::kHeaderHeight - nameTop / 2 },
        { nameTop, 1, StarDetailView::kHeaderHeight - nameTop },
        { 300, 1, StarDetailView::kHeaderHeight - 300 },
        { pinned, 1, 64 },
        { 600, 1, 64 },
        { -40, 0, StarDetailView::kHeaderHeight + 40 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.offset);
        // Each offset is checked straight after it is set, so the page must answer the scroll
        // without going through the event loop.
        list()->setContentOffset(QPointF(0, step.offset));
        EXPECT_DOUBLE_EQ(page()->replaceNavImgView()->alpha(), step.alpha);
        EXPECT_DOUBLE_EQ(screen->sectionView()->top(), step.barTop);
    }
}

TEST_F(StarPageTest, ASwitchFarDownStartsTheNewTabUnderThePinnedBar)
{
    server.setReply(kFans, envelope(fans(12)));
    openLoaded();
    const double pinned = StarDetailView::kHeaderHeight - 64;
    // 700 lies past the pinned offset.
    list()->setContentOffset(QPointF(0, 700));
    tapThroughWindow(tab(3));
    // A switch made from past the pinned offset brings the list back to it, so the new tab starts
    // right under the bar pinned at 64.
    EXPECT_EQ(list()->contentOffset().y(), pinned);
    EXPECT_EQ(screen->sectionView()->top(), 64);
    // Not so far down: the offset stays.
    ASSERT_TRUE(waitUntil([&] { return rows() == 12; }));
    list()->setContentOffset(QPointF(0, 100));
    tapThroughWindow(tab(0));
    // Short of the pinned offset, the list keeps its offset through a switch.
    EXPECT_EQ(list()->contentOffset().y(), 100);
}

TEST_F(StarPageTest, FollowingTheStarAndUnfollowingItTurnsTheButtonAndTheCount)
{
    openLoaded();
    // A success envelope with no payload is all a follow needs.
    server.setReply(kFollowStar, envelope(QJsonValue()));
    tapThroughWindow(page()->concernBtn());
    ASSERT_TRUE(server.waitForRequests(kFollowStar, 1));
    const RecordedRequest request = server.lastRequest(kFollowStar);
    EXPECT_EQ(request.params.value("userId"), "u1");
    // The follow request carries the session token along with the user and the star.
    EXPECT_EQ(request.params.value("se"), "SESSION-TOKEN");
    EXPECT_EQ(request.params.value("starInfoId"), "42");
    // Following adds one to the count shown, taking it from 5 to 6, and turns the button's title
    // and opacity.
    ASSERT_TRUE(waitUntil([&] { return page()->fansNumLab()->text() == "粉丝 6"; }));
    EXPECT_EQ(page()->concernBtn()->currentTitle(), "已关注");
    EXPECT_DOUBLE_EQ(page()->concernBtn()->alpha(), 0.7);

    // A second tap unfollows and takes the count back to 5.
    tapThroughWindow(page()->concernBtn());
    ASSERT_TRUE(waitUntil([&] { return page()->fansNumLab()->text() == "粉丝 5"; }));
    EXPECT_EQ(page()->concernBtn()->currentTitle(), "关注");
    EXPECT_EQ(page()->concernBtn()->alpha(), 1);

    // A refusal changes nothing; a failure says so.
    server.setReply(kFollowStar, envelope(QJsonValue(), 4));
    // An error code of 4 counts as a refusal. The third request is answered, and once nothing is
    // in flight the count is still 5.
    tapThroughWindow(page()->concernBtn());
    ASSERT_TRUE(server.waitForRequests(kFollowStar, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(page()->fansNumLab()->text(), "粉丝 5");
    // A dropped reply fails in transport, and only that brings the toast.
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kFollowStar, dropped);
    tapThroughWindow(page()->concernBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains("网络不太稳定哟~"); }));
    EXPECT_EQ(page()->fansNumLab()->text(), "粉丝 5");
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(StarPageTest, FollowingAFanTurnsItsButtonBothWays)
{
    server.setReply(kFans, envelope(fans(2)));
    openLoaded();
    tapThroughWindow(tab(3));
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }));
    auto* row = qobject_cast<FansCell*>(list()->cellForRowAtIndexPath(IndexPath(0, 1)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLab()->text(), "粉丝1");
    EXPECT_FALSE(row->concernBtn()->isSelected());
    // The button's tag is how attentionUserBtnClick finds the row. Row 1 carries 101, and with two
    // rows a tag of 150 names none.
    EXPECT_EQ(row->concernBtn()->tag(), 101);

    server.setReply(kFollowUser, envelope(QJsonValue()));
    tapThroughWindow(row->concernBtn());
    ASSERT_TRUE(server.waitForRequests(kFollowUser, 1));
    // The request names the fan on the tapped row, f1.
    EXPECT_EQ(server.lastRequest(kFollowUser).params.value("userId"), "f1");
    EXPECT_EQ(server.lastRequest(kFollowUser).params.value("se"), "SESSION-TOKEN");
    // Looks the cell up anew on each poll, so the condition follows whatever cell the list shows
    // for row 1.
    auto selected = [&] {
        auto* cell = qobject_cast<FansCell*>(list()->cellForRowAtIndexPath(IndexPath(0, 1)));
        return cell && cell->concernBtn()->isSelected();
    };
    ASSERT_TRUE(waitUntil(selected));
    // The second tap goes to the cell shown now and unfollows, sending a second request.
    tapThroughWindow(qobject_cast<FansCell*>(list()->cellForRowAtIndexPath(IndexPath(0, 1)))->concernBtn());
    ASSERT_TRUE(server.waitForRequests(kFollowUser, 2));
    ASSERT_TRUE(waitUntil([&] { return !selected(); }));

    // A button whose tag names no row does nothing.
    Button stray;
    // A button that belongs to no cell, with a tag past the two rows, handed straight to the click
    // handler.
    stray.setTag(150);
    screen->attentionUserBtnClick(&stray);
    ASSERT_TRUE(waitForIdleNetwork());
    // No request went out for it; the count is still the two from the taps above.
    EXPECT_EQ(server.requestCount(kFollowUser), 2);
}

TEST_F(StarPageTest, OverlappingPullUpsAppendThePageOnce)
{
    openLoaded();
    // The next page, ids 10 to 19, whose reply stays out long enough for a second pull-up to begin
    // while it is in flight.
    server.setReply(kNews, envelope(news(10, 10), 0, 300));
    list()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kNews, 2));
    // The pull-up asks from row 10, the number of rows already shown.
    EXPECT_EQ(server.lastRequest(kNews).params.value("startRow"), "10");
    // A second pull-up while the first runs.
    list()->refreshFooter()->endRefreshing();
    // Ending the footer's refresh first lets beginRefreshing fire its callback again while the
    // first request is still out.
    list()->refreshFooter()->beginRefreshing();
    // The second pull-up's callback has run, and the first page has come in.
    ASSERT_TRUE(waitForQueuedCalls());
    ASSERT_TRUE(waitForIdleNetwork());
    // The second pull-up sent no request of its own.
    EXPECT_EQ(server.requestCount(kNews), 2);
    // The page was appended once: 10 + 10 = 20, not 30.
    EXPECT_EQ(rows(), 20);
    // The footer stops even though its second pull-up sent nothing.
    EXPECT_FALSE(list()->refreshFooter()->isRefreshing());
}

TEST_F(StarPageTest, APullDownReplacesARunningPullUp)
{
    openLoaded();
    // Queued in order: the slow second page answers the pull-up, then four news answer the
    // pull-down.
    server.enqueueReply(kNews, envelope(news(10, 10), 0, 300));
    server.enqueueReply(kNews, envelope(news(4, 100)));
    list()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kNews, 2));
    // The pull-down starts while the pull-up's page is still out.
    list()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kNews, 3));
    EXPECT_EQ(server.lastRequest(kNews).params.value("startRow"), "0");
    // The pull-down's four rows replace the ten that were shown.
    ASSERT_TRUE(waitUntil([&] { return rows() == 4; }));
    // The pull-up's late page has come in (or was given up) once nothing is in flight.
    ASSERT_TRUE(waitForIdleNetwork());
    // Still four rows, because the pull-up's late page was not added; adding it would have made
    // 14.
    EXPECT_EQ(rows(), 4);
    EXPECT_FALSE(list()->refreshFooter()->isRefreshing());
    // Both the header and the footer end up stopped.
    EXPECT_FALSE(list()->refreshHeader()->isRefreshing());
    // A pull-down that brings nothing keeps the rows.
    server.setReply(kNews, envelope(QJsonArray()));
    list()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kNews, 4));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(rows(), 4);
}

// One way the star request can fail: the reply to give it, and whether the toast must appear.
struct FailedOpening
{
    const char* name;
    std::function<ScriptedReply()> reply;
    bool toast;
};

class StarPagePlaceholderTest : public StarPageTest, public testing::WithParamInterface<FailedOpening>
{
};

// A refusal, a star without a usable starInfoId, and an empty payload all show the placeholder
// without a toast. Only the dropped reply brings the toast.
const FailedOpening kFailedOpenings[] = {
    { "refused", [] { return StarScreenFixture::envelope(QJsonValue(), 2); }, false },
    { "no_star_id", [] { return StarScreenFixture::envelope(QJsonObject{ { "starName", "无名" } }); }, false },
    { "empty_star_id", [] { return StarScreenFixture::envelope(QJsonObject{ { "starInfoId", "" }, { "starName", "无名" } }); }, false },
    { "no_payload", [] { return StarScreenFixture::envelope(QJsonValue()); }, false },
    { "transport", [] {
         ScriptedReply dropped;
         dropped.drop = ScriptedReply::Drop::BeforeReply;
         return dropped;
     },
        true },
};

TEST_P(StarPagePlaceholderTest, AFailedOpeningShowsThePlaceholderWhoseButtonRetries)
{
    server.setReply(kStar, GetParam().reply());
    open();
    // The placeholder must exist and be visible.
    ASSERT_TRUE(waitUntil([&] { return screen->noNetView() && !screen->noNetView()->isHidden(); }));
    // No detail view is built and no star model is kept.
    EXPECT_FALSE(page());
    EXPECT_FALSE(screen->starDetailModel());
    // News is requested only after a star has loaded, so a failed opening sends no news request.
    EXPECT_EQ(server.requestCount(kNews), 0);
    EXPECT_EQ(frame->toastTexts().contains("网络不太稳定哟~"), GetParam().toast);
    EXPECT_TRUE(waitForHudGone());

    // The retry's star reply carries 150 as its third argument, which leaves time to see the HUD
    // below before the star comes back.
    server.setReply(kStar, envelope(starObject(), 0, 150));
    server.setReply(kNews, envelope(news(3)));
    // The placeholder's reload button sends the star request again.
    tapThroughWindow(screen->noNetView()->reloadBtn());
    EXPECT_TRUE(hudShowing());
    ASSERT_TRUE(waitUntil([&] { return page() && rows() == 3; }));
    // Once the star and its news have loaded, the placeholder is hidden.
    EXPECT_TRUE(screen->noNetView()->isHidden());
    EXPECT_TRUE(waitForHudGone());
}

// Names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Openings, StarPagePlaceholderTest, testing::ValuesIn(kFailedOpenings),
    [](const testing::TestParamInfo<FailedOpening>& info) { return std::string(info.param.name); });

TEST_F(StarPageTest, MoreOpensTheItineraryOfTheSameStar)
{
    openLoaded();
    tapThroughWindow(page()->moreBtn());
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController()); }));
    auto* itinerary = qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController());
    // The itinerary opens for the loaded star, with its id and name.
    EXPECT_EQ(itinerary->starID(), "42");
    EXPECT_EQ(itinerary->starName(), "林知夏");
}

TEST_F(StarPageTest, TheBackgroundIsBlurredOncePerPicture)
{
    // The picture is served at /head/42.png, and the star's headImg points at it through the
    // server's base URL.
    server.setFile(QStringLiteral("/head/42.png"), png(), "image/png");
    server.setReply(kStar, envelope(starObject(server.baseUrl() + QStringLiteral("head/42.png"))));
    server.setReply(kNews, envelope(news(2)));
    open();
    // Waits until the blurred background has been set.
    ASSERT_TRUE(waitUntil([&] { return page() && !page()->headBgImgView()->image().isNull(); }));
    // One picture, one blur.
    EXPECT_EQ(page()->blurCount(), 1);
    // The blur keeps the picture's hue, lightened by the white tint.
    const QColor middle = page()->headBgImgView()->image().toImage().pixelColor(10, 10);
    EXPECT_GT(middle.red(), middle.green());
    EXPECT_GT(middle.green(), 40);

    // Following the star leads the page to receive the same picture again from the cache.
    server.setReply(kFollowStar, envelope(QJsonValue()));
    tapThroughWindow(page()->concernBtn());
    ASSERT_TRUE(waitUntil([&] { return page()->fansNumLab()->text() == "粉丝 6"; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // The cached picture handed back after the follow reaches the page on the next turn.
    ASSERT_TRUE(waitForQueuedCalls());
    // The same picture is not blurred a second time.
    EXPECT_EQ(page()->blurCount(), 1);
}

} // namespace
