// The media grid: what it asks for by the kind of resource, paging by row offset through the
// pull-down and pull-up, the placeholder after a first load that brings nothing, the thumbnails
// and their size, and the tap that opens the viewer.
#include "MediaScreens.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "content/stars/cells/HighlightsCollectionViewCell.h"
#include "stars/media/ImageDetailViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "support/ScreenSize.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QTest>

namespace {

// Trail grids (types 1 and 7 in the first test) request under the first action; type 0 requests
// under the second.
const QString kTrailList = QStringLiteral("QueryStarTrailMultimediaList");
const QString kActList = QStringLiteral("QueryActMultimediaList");

class StarMediaGridTest : public MediaScreens
{
protected:
    // Opens a trail's grid whose first page answers `first`, and waits for it to be shown.
    void open(const ScriptedReply& first, const QString& action = kTrailList, int type = 1)
    {
        // The reply is queued before the grid opens so that its first request finds it.
        server.enqueueReply(action, first);
        grid = openGrid(QStringLiteral("r1"), type);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(server.waitForRequests(action, 1));
        // Waiting for idle network and then for the HUD means the first page's items are in place
        // once open returns.
        ASSERT_TRUE(waitForIdleNetwork());
        ASSERT_TRUE(waitForHudGone());
    }

    // These accessors read through grid each time they are called, so they stay valid after a
    // rebuild.
    CollectionView* collection() const { return grid->starMediaCollectionView(); }
    RefreshHeader* header() const { return collection()->refreshHeader(); }
    RefreshFooter* footer() const { return collection()->refreshFooter(); }

    // Starts a pull-down or a pull-up answered by `reply` and waits until the grid is at rest.
    bool refresh(RefreshComponent* control, const ScriptedReply& reply)
    {
        server.enqueueReply(kTrailList, reply);
        // The count is taken before the refresh starts, so before + 1 waits for exactly this
        // refresh's request.
        const int before = server.requestCount(kTrailList);
        control->beginRefreshing();
        // After the request is seen, the helper also waits for both controls to settle to Idle, so
        // a late state change cannot slip past the checks.
        return server.waitForRequests(kTrailList, before + 1) && waitForIdleNetwork() && waitForHudGone() && waitUntil([this] {
            return header()->state() == RefreshComponent::State::Idle && footer()->state() == RefreshComponent::State::Idle;
        });
    }

    // Reads only trail requests, so it does not apply to the activity case.
    QString lastStartRow() const { return server.lastRequest(kTrailList).params.value(QStringLiteral("startRow")); }
    // Answers an empty string on an empty list, so a comparison fails instead of crashing.
    QString firstId() const { return grid->resourceAry().isEmpty() ? QString() : grid->resourceAry().first().unionID; }
    // False while the placeholder view has not been created.
    bool placeholderShows() const { return grid->noNetView() && grid->noNetView()->isVisible(); }

    QPointer<StarMediaViewController> grid;
};

} // namespace

TEST_F(StarMediaGridTest, AsksTheTrailsOrTheActivitysHighlightsWithoutTheSession)
{
    struct Case
    {
        int type;
        QString action;
        QString idKey;
    };
    // Every case expects the same three parameters, with page size 18 and start row 0; only the id
    // key changes between the trail and the activity.
    const Case cases[] = { { 1, kTrailList, QStringLiteral("starTrailInfo") }, { 0, kActList, QStringLiteral("actId") },
        { 7, kTrailList, QStringLiteral("starTrailInfo") } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Clearing the requests makes lastRequest belong to this case.
        server.clearRequests();
        open(envelope(highlights(QStringLiteral("h"), 3)), c.action, c.type);
        const QMap<QString, QString> params = server.lastRequest(c.action).params;
        // The whole map is compared, so any extra key, such as a session, fails the case.
        EXPECT_EQ(params, (QMap<QString, QString>{ { c.idKey, QStringLiteral("r1") }, { QStringLiteral("startRow"), QStringLiteral("0") },
                              { QStringLiteral("pageSize"), QStringLiteral("18") } }));
        EXPECT_EQ(collection()->numberOfItemsInSection(0), 3);
        // Each case pops back to the root so that the next case opens a fresh grid.
        stack()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(StarMediaGridTest, PullUpsAskFromTheItemsHeldAndAPullUpThatBringsNothingAsksAgain)
{
    open(envelope(highlights(QStringLiteral("a"), 18)));
    struct Step
    {
        const char* name;
        ScriptedReply reply;
        QString startRow;
        int items;
    };
    // Trace: 18 are held. An empty page, an error code carrying a page, and a lost reply each keep
    // 18 and ask again from 18. The second page makes 36. The third adds 4 after asking from 36,
    // giving 40. The last pull-up asks from 40.
    const Step steps[] = {
        { "empty", envelope(QJsonArray()), QStringLiteral("18"), 18 },
        { "refused with a page", envelope(highlights(QStringLiteral("x"), 18), 2), QStringLiteral("18"), 18 },
        { "lost", ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply }, QStringLiteral("18"), 18 },
        { "second page", envelope(highlights(QStringLiteral("b"), 18)), QStringLiteral("18"), 36 },
        { "third page", envelope(highlights(QStringLiteral("c"), 4)), QStringLiteral("36"), 40 },
        // A short page does not end the paging: the next pull-up asks again from what is held.
        { "after a short page", envelope(QJsonArray()), QStringLiteral("40"), 40 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A dropped connection is tried again once by the client: both attempts fail.
        if (step.reply.drop != ScriptedReply::Drop::None)
            server.enqueueReply(kTrailList, step.reply);
        ASSERT_TRUE(refresh(footer(), step.reply));
        EXPECT_EQ(lastStartRow(), step.startRow);
        EXPECT_EQ(collection()->numberOfItemsInSection(0), step.items);
        // The footer never reaches NoMoreData, even after an empty or short page.
        EXPECT_NE(footer()->state(), RefreshComponent::State::NoMoreData);
    }
    // Pages append in order: index 17 is the last of page a and index 18 is the first of page b.
    EXPECT_EQ(grid->resourceAry().at(17).unionID, QStringLiteral("a17"));
    EXPECT_EQ(grid->resourceAry().at(18).unionID, QStringLiteral("b0"));
    EXPECT_EQ(grid->resourceAry().last().unionID, QStringLiteral("c3"));
    // None of the failures or empty pages during the pull-ups shows a toast.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_F(StarMediaGridTest, APullDownReplacesTheItemsOnlyWithANonEmptyPage)
{
    open(envelope(highlights(QStringLiteral("a"), 18)));
    ASSERT_TRUE(refresh(footer(), envelope(highlights(QStringLiteral("b"), 18))));
    ASSERT_EQ(collection()->numberOfItemsInSection(0), 36);

    // An empty pull-down asks from row 0 but leaves all 36 items in place.
    ASSERT_TRUE(refresh(header(), envelope(QJsonArray())));
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 36);
    // An error code with an empty page also leaves the list untouched.
    ASSERT_TRUE(refresh(header(), envelope(QJsonArray(), 3)));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 36);

    ASSERT_TRUE(refresh(header(), envelope(highlights(QStringLiteral("d"), 5))));
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 5);
    EXPECT_EQ(firstId(), QStringLiteral("d0"));
    // The next pull-up asks from the five held.
    ASSERT_TRUE(refresh(footer(), envelope(QJsonArray())));
    EXPECT_EQ(lastStartRow(), QStringLiteral("5"));
    EXPECT_FALSE(placeholderShows());
}

// A pull-down while a pull-up is still on its way: the pull-up's page never lands, on the old
// list or on the refreshed one, and the spinner and both controls come to rest.
TEST_F(StarMediaGridTest, APullDownDuringAPullUpDropsThePullUpsPage)
{
    open(envelope(highlights(QStringLiteral("a"), 18)));
    // The pull-up's page is scripted to answer late, so the pull-down can overtake it.
    server.enqueueReply(kTrailList, envelope(highlights(QStringLiteral("late"), 18), 0, 400));
    footer()->beginRefreshing();
    // Two requests means the first load plus the pull-up, so the pull-down starts while the
    // pull-up is still in flight.
    ASSERT_TRUE(server.waitForRequests(kTrailList, 2));
    ASSERT_TRUE(refresh(header(), envelope(highlights(QStringLiteral("d"), 5))));
    // The late page has come in (or was given up) once nothing is in flight.
    ASSERT_TRUE(waitForIdleNetwork());
    // The count is 5: the late page landed neither on the old 18 nor on the new 5.
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 5);
    EXPECT_EQ(firstId(), QStringLiteral("d0"));
    EXPECT_EQ(header()->state(), RefreshComponent::State::Idle);
    EXPECT_EQ(footer()->state(), RefreshComponent::State::Idle);
    EXPECT_FALSE(hudShows());
}

struct FirstLoadCase
{
    std::string name;
    ScriptedReply reply;
    // PrintTo makes gtest show the case name instead of raw bytes.
    friend void PrintTo(const FirstLoadCase& c, std::ostream* os) { *os << c.name; }
};

class AFirstLoadThatBringsNothingTest : public StarMediaGridTest, public ::testing::WithParamInterface<FirstLoadCase>
{
};

TEST_P(AFirstLoadThatBringsNothingTest, ShowsThePlaceholderWhoseButtonAsksAgain)
{
    // A dropped reply is queued twice because the client retries once.
    if (GetParam().reply.drop != ScriptedReply::Drop::None)
        server.enqueueReply(kTrailList, GetParam().reply);
    open(GetParam().reply);
    ASSERT_TRUE(placeholderShows());
    EXPECT_TRUE(frame->toastTexts().isEmpty());
    EXPECT_FALSE(hudShows());

    // The reload's page is scripted to answer late so that the HUD can be seen while it is
    // pending.
    server.enqueueReply(kTrailList, envelope(highlights(QStringLiteral("a"), 4), 0, 300));
    const int before = server.requestCount(kTrailList);
    tapView(grid->noNetView()->reloadBtn());
    ASSERT_TRUE(server.waitForRequests(kTrailList, before + 1));
    EXPECT_TRUE(hudShows());
    EXPECT_EQ(lastStartRow(), QStringLiteral("0"));
    // The reply is delayed, so the test waits for the items rather than checking them at once.
    ASSERT_TRUE(waitUntil([this] { return collection()->numberOfItemsInSection(0) == 4; }));
    EXPECT_FALSE(placeholderShows());
    EXPECT_TRUE(waitForHudGone());
}

// The four first replies cover an empty list, an error code carrying a page, an object in place of
// a list, and a dropped connection. Each case's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Replies, AFirstLoadThatBringsNothingTest,
    ::testing::Values(FirstLoadCase{ "Empty", MediaScreens::envelope(QJsonArray()) },
        FirstLoadCase{ "ErrorCodeWithAPage", MediaScreens::envelope(MediaScreens::highlights(QStringLiteral("x"), 3), 2) },
        FirstLoadCase{ "NotAList", MediaScreens::envelope(QJsonObject{ { "unionId", "1" } }) },
        FirstLoadCase{ "Failed", ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply } }),
    [](const ::testing::TestParamInfo<FirstLoadCase>& info) { return info.param.name; });

TEST_F(StarMediaGridTest, ThumbnailsCarryTheVeilAndVideosTheBadgeThreeToARow)
{
    const ScreenSize narrow(320, 568);
    // Per-item values 1, 0, -, 1, true, 1. The badges array below expects a video badge only on
    // the items given 0 and -.
    open(envelope(highlights(QStringLiteral("k"), 6, {}, { "1", "0", "-", "1", "true", "1" })));
    // The 320 by 568 screen leaves a collection frame 504 high, which is 568 minus 64.
    EXPECT_EQ(collection()->frame(), QRectF(0, 0, 320, 568 - 64));
    const bool badges[] = { false, true, true, false, false, false };
    // Three 100-wide items to a row with 5 gaps: x at 5, 110 and 215, and rows at y 5 and 110. The
    // last column ends at 315.
    const QPointF origins[] = { { 5, 5 }, { 110, 5 }, { 215, 5 }, { 5, 110 }, { 110, 110 }, { 215, 110 } };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QRectF item = collection()->layoutAttributesForItemAtIndexPath(IndexPath(0, i)).frame;
        EXPECT_EQ(item, QRectF(origins[i], QSizeF(100, 100)));
        auto* cell = qobject_cast<HighlightsCollectionViewCell*>(collection()->cellForItemAtIndexPath(IndexPath(0, i)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->videoLogoImgView()->isHidden(), !badges[i]);
        EXPECT_TRUE(cell->veilView()->isVisibleTo(cell));
        // The veil covers the whole 100 by 100 cell on every item, whether it shows a badge or
        // not.
        EXPECT_EQ(cell->veilView()->frame(), QRectF(0, 0, 100, 100));
    }
}

TEST_F(StarMediaGridTest, TheFifthItemOpensTheViewerOnTheWholeListAtFour)
{
    open(envelope(highlights(QStringLiteral("a"), 7)));
    // The grid must have finished arriving before the tap can reach an item.
    ASSERT_TRUE(waitForArrival(grid));
    tapItem(collection(), 4);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ImageDetailViewController*>(stack()->visibleViewController()); }));
    auto* viewer = qobject_cast<ImageDetailViewController*>(stack()->visibleViewController());
    EXPECT_EQ(viewer->position(), 4);
    // The viewer receives the grid's whole list of 7, not just the tapped item, and starts at
    // index 4.
    EXPECT_EQ(viewer->mediaAry(), grid->resourceAry());
    EXPECT_EQ(viewer->mediaAry().size(), 7);
}
