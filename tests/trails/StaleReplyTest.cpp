// Replies that come back after the screen has moved on: a list page for an earlier filter or an
// earlier offset, and the cities of a province the user has left, are not shown; and the list
// never shows (or asks for) the trails a new filter has dropped.
#include "AllStarTrailScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/AllStarTrailViewController.h"

#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"
#include "trails/filter/AllStarTrailFilterController.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

const QString kList = QStringLiteral("QueryStarTrailList");
const QString kCities = QStringLiteral("QueryCityLimitList");
constexpr int kLate = 400; // ms a superseded reply is held back

class StaleReplyTest : public AllStarTrailScreen
{
public:
    using AllStarTrailScreen::trailList;

    void chooseTime(int row)
    {
        tapView(view()->dateBtn());
        ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
        tapRow(view()->predicateTabView(), row);
    }

    void chooseCategory(int row)
    {
        tapView(view()->categoryBtn());
        ASSERT_TRUE(waitForDropDowns(5 * 45, 0, 0));
        tapRow(view()->predicateTabView(), row);
    }
};

} // namespace

struct SupersededCase
{
    std::string name;
    std::function<void(StaleReplyTest&)> earlier; // answered late, with "old" trails
    std::function<void(StaleReplyTest&)> later;   // answered at once, with "new" trails
    QString header;
    friend void PrintTo(const SupersededCase& c, std::ostream* os) { *os << c.name; }
};

class SupersededListReplyTest : public StaleReplyTest, public ::testing::WithParamInterface<SupersededCase>
{
};

// The earlier request is cancelled: its connection closes before the server has answered it, and
// the late reply is never shown.
TEST_P(SupersededListReplyTest, IsCancelledOnTheWireAndNeverShown)
{
    const SupersededCase& c = GetParam();
    open();
    server.enqueueReply(kList, envelope(trails(QStringLiteral("old"), 10), 0, kLate));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("new"), 3)));

    c.earlier(*this);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    const int superseded = server.lastRequest(kList).connection;
    const int answeredBefore = server.repliesWrittenOn(superseded);
    c.later(*this);
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitUntil([this] { return shownTrailTitles().value(0) == QStringLiteral("new0"); }));
    ASSERT_TRUE(waitUntil([&] { return server.isConnectionClosed(superseded); }));
    EXPECT_EQ(server.repliesWrittenOn(superseded), answeredBefore);
    ASSERT_TRUE(waitForIdleNetwork());

    EXPECT_EQ(shownTrailTitles(), QStringList({ "new0", "new1", "new2" }));
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(headerText(), c.header);
    EXPECT_EQ(trailList()->refreshHeader()->state(), RefreshComponent::State::Idle);
    EXPECT_EQ(trailList()->refreshFooter()->state(), RefreshComponent::State::Idle);
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Choices, SupersededListReplyTest,
    ::testing::Values(SupersededCase{ "ATimeThenACategory", [](StaleReplyTest& t) { t.chooseTime(1); },
                          [](StaleReplyTest& t) { t.chooseCategory(2); }, QStringLiteral("机场街拍") },
        SupersededCase{ "APullUpThenAPullDown", [](StaleReplyTest& t) { t.trailList()->refreshFooter()->beginRefreshing(); },
            [](StaleReplyTest& t) { t.trailList()->refreshHeader()->beginRefreshing(); }, QStringLiteral("所有星踪") },
        SupersededCase{ "APullUpThenATime", [](StaleReplyTest& t) { t.trailList()->refreshFooter()->beginRefreshing(); },
            [](StaleReplyTest& t) { t.chooseTime(0); }, QStringLiteral("今天") }),
    [](const ::testing::TestParamInfo<SupersededCase>& info) { return info.param.name; });

// The user chooses a time in the moment between the arrival of a pull-up's page and its delivery.
TEST_F(StaleReplyTest, AChoiceMadeWhenThePreviousReplyIsAlreadyInShowsOnlyTheNewReply)
{
    open();
    tapView(view()->dateBtn());
    ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("old"), 10)));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("new"), 3), 0, 200));

    QNetworkAccessManager* network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
    bool chosen = false;
    const QMetaObject::Connection arrival = QObject::connect(network, &QNetworkAccessManager::finished, network, [&](QNetworkReply* reply) {
        if (chosen || !reply->url().path().contains(kList))
            return;
        // The page is in; its delivery is still queued behind this moment.
        chosen = true;
        tapRow(view()->predicateTabView(), 1);
    });
    trailList()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    QObject::disconnect(arrival);
    ASSERT_TRUE(chosen);
    // The page that was in has been delivered by now, to nobody: the list waits for the new one.
    EXPECT_TRUE(screen->starTrailAry().isEmpty());
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 0);

    ASSERT_TRUE(waitUntil([this] { return shownTrailTitles() == QStringList({ "new0", "new1", "new2" }); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(headerText(), QStringLiteral("明天"));
    EXPECT_EQ(server.lastRequest(kList).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
}

TEST_F(StaleReplyTest, TheCitiesOfAProvinceLeftBehindAreKeptButNotShown)
{
    open();
    tapView(view()->cityBtn());
    ASSERT_TRUE(waitForDropDowns(0, 4 * 45, 4 * 45));

    server.enqueueReply(kCities, envelope(zhejiangCities(), 0, kLate));
    server.enqueueReply(kCities, envelope(guangdongCities()));
    tapRow(view()->provinceTabView(), 3); // 浙江省, answered late
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    tapRow(view()->provinceTabView(), 2); // 广东省
    ASSERT_TRUE(server.waitForRequests(kCities, 2));
    const QStringList guangdong{ "全部", "广州市", "深圳市" };
    ASSERT_TRUE(waitUntil([&] { return shownEntries(view()->cityTabView()) == guangdong; }));

    ASSERT_TRUE(waitUntil([this] { return panel()->cityDic().contains(QStringLiteral("330000")); }));
    EXPECT_EQ(shownEntries(view()->cityTabView()), guangdong);
    EXPECT_EQ(panel()->selectedProvince()->provinceCode, QStringLiteral("440000"));

    // Back on 浙江省, its cities show from what was kept.
    tapRow(view()->provinceTabView(), 3);
    EXPECT_EQ(shownEntries(view()->cityTabView()), QStringList({ "全部", "杭州市" }));
    EXPECT_EQ(server.requestCount(kCities), 2);
}

TEST_F(StaleReplyTest, AChoiceEmptiesTheListOnScreenAtOnce)
{
    open();
    server.enqueueReply(kList, envelope(trails(QStringLiteral("new"), 2), 0, kLate));
    trailList()->setContentOffset(QPointF(0, 300));
    chooseTime(2);

    // Before the reply: no rows held, none shown, none asked for; the header names the choice.
    EXPECT_TRUE(screen->starTrailAry().isEmpty());
    EXPECT_EQ(trailList()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(trailList()->visibleCells().isEmpty());
    EXPECT_EQ(headerText(), QStringLiteral("未来一周"));
    trailList()->setContentOffset(QPointF(0, 0));
    EXPECT_TRUE(trailList()->visibleCells().isEmpty());

    ASSERT_TRUE(waitUntil([this] { return shownTrailTitles() == QStringList({ "new0", "new1" }); }));
}
