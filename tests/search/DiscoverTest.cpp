// The discover hub: the recommended trail and the task count at every appearance, the count's
// colouring, the card's taps only once a trail is held, the grid and rows, and a failed request.
#include "SearchFixture.h"
#include "support/NoticeLog.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "discover/FindViewController.h"
#include "discover/around/AroundVC.h"
#include "discover/hub/FindCell.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The request name the hub uses for the recommended trail; replies are scripted and requests
// counted under it.
const QString kAnLi = QStringLiteral("QueryAnLiStarTrail");
// In these tests the count's characters up to and including the slash take kAccent and the rest
// kGrey; a count with no slash is grey from its first character.
const QColor kAccent(255, 97, 2);
const QColor kGrey(123, 123, 123);

// A trail record with every field the card reads: starIds fills the star name label, and starId
// and starTrailInfoId go into the routes the card's two halves open.
QJsonObject trail(const QString& title = QStringLiteral("机场偶遇"))
{
    return QJsonObject{ { "headImg", "" }, { "starIds", "甲乙" }, { "title", title }, { "holdTime", "2016-05-01" }, { "city", "北京" },
        { "starId", 7 }, { "starTrailInfoId", "99" } };
}

class DiscoverTest : public SearchFixture
{
protected:
    // Besides the search fixture's destinations, the hub's grid destinations get factories too,
    // each recording its route in opened and returning a plain screen.
    void SetUp() override
    {
        SearchFixture::SetUp();
        for (Destination destination : { Destination::Comics, Destination::StarMovieGroup, Destination::LiveList })
            m_more.push_back(std::make_unique<ScopedScreenFactory>(destination, [this](const Route& route) {
                opened.append(route);
                return new ViewController;
            }));
    }
    void TearDown() override
    {
        // The extra factories are dropped before the base fixture resets the frame and its own
        // factories.
        m_more.clear();
        SearchFixture::TearDown();
    }
    void reply(const QJsonObject& envelope) { server.setJsonReply(kAnLi, envelope); }
    // Appearing sends the trail request, so the tests can wait for it once this returns.
    FindViewController* openHub()
    {
        auto* hub = new FindViewController;
        frame->stack(0)->pushViewController(hub, false);
        settle();
        return hub;
    }
    // Tiles are found by object name, e.g. tag 3030 gives "tile3030".
    static View* tile(FindViewController* hub, int tag) { return hub->tableHeadView()->findChild<View*>(QStringLiteral("tile%1").arg(tag)); }
    // Back on the hub once the screen a tap opened has slid in.
    void comeBackTo(FindViewController* hub)
    {
        // The first settle lets the opened screen finish sliding in before it is popped; the
        // second lets the hub finish reappearing.
        settle();
        frame->stack(0)->popToViewController(hub, false);
        settle();
    }
    static FindCell* row(FindViewController* hub, int index)
    {
        // The table is laid out first so the cell for the row exists; qobject_cast yields nullptr
        // if it is no FindCell.
        hub->findTableView()->layoutIfNeeded();
        return qobject_cast<FindCell*>(hub->findTableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }

private:
    std::vector<std::unique_ptr<ScopedScreenFactory>> m_more;
};

TEST_F(DiscoverTest, AReplyFillsTheCardAndTheTaskCountWithItsBeginningInTheAccent)
{
    reply({ { "errorcode", 0 }, { "pointTaks", "3/5" }, { "datastr", trail() } });
    FindViewController* hub = openHub();
    // The request carries the logged-in session token under "se".
    ASSERT_TRUE(server.waitForRequests(kAnLi, 1));
    EXPECT_EQ(server.lastRequest(kAnLi).params.value(QStringLiteral("se")), QStringLiteral("SESSION-TOKEN"));
    ASSERT_TRUE(waitUntil([&] { return hub->gotTaskCount() == QStringLiteral("3/5"); }));
    EXPECT_EQ(hub->anliStarNameLab()->text(), QStringLiteral("甲乙"));
    EXPECT_EQ(hub->anliHoldTimeLab()->text(), QStringLiteral("2016-05-01"));
    EXPECT_EQ(hub->anliHoldAddressLab()->text(), QStringLiteral("北京"));

    // For "3/5", characters 0 and 1 are in the accent and character 2 in grey; only the first row
    // shows a count, rows 1 to 3 hide theirs.
    const AttributedString count = row(hub, 0)->numberLab()->attributedText();
    EXPECT_EQ(count.text(), QStringLiteral("3/5"));
    EXPECT_EQ(count.attributesAt(0).color, kAccent);
    EXPECT_EQ(count.attributesAt(1).color, kAccent);
    EXPECT_EQ(count.attributesAt(2).color, kGrey);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(row(hub, i)->numberLab()->isHidden()) << i;
    EXPECT_FALSE(row(hub, 0)->numberLab()->isHidden());

    // The card's two halves open the star's itinerary and the trail.
    tapThroughWindow(hub->travelButton());
    tapThroughWindow(hub->traceButton());
    ASSERT_EQ(opened.size(), 2);
    // The itinerary route gets starId 7 as text, the star names and an empty third part; the trail
    // route gets starTrailInfoId 99.
    EXPECT_EQ(opened.at(0), Route::starItinerary(QStringLiteral("7"), QStringLiteral("甲乙"), QString()));
    EXPECT_EQ(opened.at(1), Route::trailDetail(QStringLiteral("99")));
}

// One count case: name labels the test, an Undefined pointTaks leaves the key out, shown is the
// expected text and accent the expected colour of its first character.
struct CountRow
{
    const char* name;
    QJsonValue pointTaks;
    QString shown;
    bool accent;
};

class TaskCountTest : public DiscoverTest, public ::testing::WithParamInterface<CountRow>
{
};

TEST_P(TaskCountTest, ShowsWhatItCanAndNeverFails)
{
    QJsonObject envelope{ { "errorcode", 0 }, { "datastr", trail() } };
    // The missing case leaves the key out of the envelope instead of inserting an undefined value.
    if (!GetParam().pointTaks.isUndefined())
        envelope.insert(QStringLiteral("pointTaks"), GetParam().pointTaks);
    reply(envelope);
    FindViewController* hub = openHub();
    ASSERT_TRUE(server.waitForRequests(kAnLi, 1));
    // Waits on the star name rather than the count, since two cases expect no count text at all.
    ASSERT_TRUE(waitUntil([&] { return hub->anliStarNameLab()->text() == QStringLiteral("甲乙"); }));
    const AttributedString count = row(hub, 0)->numberLab()->attributedText();
    EXPECT_EQ(count.text(), GetParam().shown);
    // An empty count has no character 0, so its colour is checked only when something is shown.
    if (!GetParam().shown.isEmpty()) {
        EXPECT_EQ(count.attributesAt(0).color, GetParam().accent ? kAccent : kGrey);
    }
}

// Missing and null show nothing; "35" and the number 4 show as text in grey; "/5" starts in the
// accent because the slash is accented.
INSTANTIATE_TEST_SUITE_P(Counts, TaskCountTest,
    ::testing::Values(CountRow{ "missing", QJsonValue(QJsonValue::Undefined), QString(), false },
        CountRow{ "null", QJsonValue(QJsonValue::Null), QString(), false }, CountRow{ "no slash", QStringLiteral("35"), QStringLiteral("35"), false },
        CountRow{ "a number", 4, QStringLiteral("4"), false }, CountRow{ "slash first", QStringLiteral("/5"), QStringLiteral("/5"), true }),
    RowNamed());

TEST_F(DiscoverTest, TheCardOpensNothingBeforeATrailOrAfterAReplyWithoutOne)
{
    // The reply is held back by 300, so the taps below land while the hub holds no trail and must
    // open nothing.
    ScriptedReply slow;
    slow.body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", trail() } }).toJson();
    slow.delayMs = 300;
    server.enqueueReply(kAnLi, slow);
    FindViewController* hub = openHub();
    tapThroughWindow(hub->travelButton());
    tapThroughWindow(hub->traceButton());
    EXPECT_TRUE(opened.isEmpty());
    // Waiting for the trail id shows the delayed reply was handled before the next round starts.
    ASSERT_TRUE(waitUntil([&] { return !hub->dataDic().starTrailInfoId.isEmpty(); }));

    // A null `datastr` empties the card; the count still follows.
    reply({ { "errorcode", 0 }, { "pointTaks", "1/2" }, { "datastr", QJsonValue::Null } });
    // The request is sent directly here, not by an appearance.
    hub->requestData();
    ASSERT_TRUE(waitUntil([&] { return hub->gotTaskCount() == QStringLiteral("1/2"); }));
    EXPECT_TRUE(hub->anliStarNameLab()->text().isEmpty());
    EXPECT_TRUE(hub->anliTitleLab()->text().isEmpty());
    // A trail was held before, yet once the card is emptied the taps open nothing again.
    tapThroughWindow(hub->traceButton());
    tapThroughWindow(hub->travelButton());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DiscoverTest, ALongTitleIsCutToTwoLinesAndAShortOneKeepsItsHeight)
{
    // A 60-character title; the label's height is then exactly kTitleTwoLines.
    reply({ { "errorcode", 0 }, { "datastr", trail(QString(60, QChar(u'星'))) } });
    FindViewController* hub = openHub();
    ASSERT_TRUE(waitUntil([&] { return !hub->anliTitleLab()->text().isEmpty(); }));
    EXPECT_DOUBLE_EQ(hub->anliTitleLab()->frameHeight(), FindViewController::kTitleTwoLines);

    reply({ { "errorcode", 0 }, { "datastr", trail(QStringLiteral("短")) } });
    hub->requestData();
    ASSERT_TRUE(waitUntil([&] { return hub->anliTitleLab()->text() == QStringLiteral("短"); }));
    // A new one-character title resizes the label below 25, so the two-line height is not carried
    // over from the previous reply.
    EXPECT_LT(hub->anliTitleLab()->frameHeight(), 25);
}

TEST_F(DiscoverTest, EveryAppearanceAsksAgainAndAFailureToastsKeepingThePage)
{
    reply({ { "errorcode", 0 }, { "pointTaks", "3/5" }, { "datastr", trail() } });
    FindViewController* hub = openHub();
    ASSERT_TRUE(waitUntil([&] { return hub->gotTaskCount() == QStringLiteral("3/5"); }));
    ScriptedReply refused;
    // The connection is dropped before any reply, so the request fails.
    refused.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kAnLi, refused);
    // Pushing and popping another screen makes the hub appear again, which sends the second
    // request.
    frame->stack(0)->pushViewController(new ViewController, false);
    frame->stack(0)->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(server.waitForRequests(kAnLi, 2));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("加载失败")); }));
    // The failure shows a toast but keeps the count and card from the last good reply.
    EXPECT_EQ(hub->gotTaskCount(), QStringLiteral("3/5"));
    EXPECT_EQ(hub->anliStarNameLab()->text(), QStringLiteral("甲乙"));

    // A refused reply changes nothing and shows nothing more.
    server.setJsonReply(kAnLi, { { "errorcode", 3 }, { "message", "不行" }, { "pointTaks", "0/5" } });
    hub->requestData();
    ASSERT_TRUE(server.waitForRequests(kAnLi, 3));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(hub->gotTaskCount(), QStringLiteral("3/5"));
}

// The card and the task count of a user who has gone, answered once the next user is in, never
// show over the next user's: the read ends as cancelled, saying nothing.
TEST_F(DiscoverTest, TheCardOfAUserWhoHasGoneNeverShows)
{
    // The gate holds the first user's reply until open(), so it arrives only after the next user's
    // reply is shown.
    ReplyGate firstUsers;
    server.enqueueReply(
        kAnLi, ScriptedReply{ .body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "pointTaks", "3/5" }, { "datastr", trail() } }).toJson(),
                   .gate = &firstUsers });
    FindViewController* hub = openHub();
    ASSERT_TRUE(server.waitForRequests(kAnLi, 1));

    // After logging out and in as another user, the next request carries S-NEXT as its session.
    LoginInfo::exitLogin();
    logIn(QStringLiteral("S-NEXT"), QStringLiteral("u2"));
    QJsonObject nextTrail = trail(QStringLiteral("签售会"));
    nextTrail.insert(QStringLiteral("starIds"), QStringLiteral("丙丁"));
    reply({ { "errorcode", 0 }, { "pointTaks", "1/5" }, { "datastr", nextTrail } });
    hub->requestData();
    ASSERT_TRUE(server.waitForRequests(kAnLi, 2));
    EXPECT_EQ(server.lastRequest(kAnLi).params.value(QStringLiteral("se")), QStringLiteral("S-NEXT"));
    ASSERT_TRUE(waitUntil([&] { return hub->gotTaskCount() == QStringLiteral("1/5"); }));

    // The old user's reply is let through; once the network is idle and queued calls have run, the
    // card and count still show the new user's data and no failure toast appears.
    firstUsers.open();
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(hub->gotTaskCount(), QStringLiteral("1/5"));
    EXPECT_EQ(hub->anliStarNameLab()->text(), QStringLiteral("丙丁"));
    EXPECT_EQ(hub->anliTitleLab()->text(), QStringLiteral("签售会"));
    EXPECT_FALSE(frame->toastTexts().contains(FindViewController::failureText()));
}

// The hub at the root of its stack asks again as the expiry returns the stack to it, logged out
// now, and that reply reports an expired session too: the user is told once.
TEST_F(DiscoverTest, AnExpiryIsToldOnceThoughTheHubAsksAgainOnTheWayBack)
{
    reply({ { "errorcode", 0 }, { "pointTaks", "3/5" }, { "datastr", trail() } });
    auto* hub = new FindViewController;
    // The hub is the root with another screen on top, so it is not showing and sends no request,
    // as the zero count asserts.
    frame->stack(0)->setViewControllers({ hub, new ViewController }, false);
    settle();
    ASSERT_EQ(server.requestCount(kAnLi), 0);

    const NoticeLog notices;
    server.setJsonReply(kAnLi, { { "errorcode", 1 } });
    server.setJsonReply(QStringLiteral("QueryPointTaskList"), { { "errorcode", 1 } });
    (void)NetworkManager::getRequestScoreForTaskWithSe(LoginInfo::sharedInstance().session(), [](const ApiReply&) {}, {});
    ASSERT_TRUE(server.waitForRequests(kAnLi, 1));
    EXPECT_TRUE(server.lastRequest(kAnLi).params.value(QStringLiteral("se")).isEmpty());
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    settle();
    // Two replies report the expiry but the notice is counted once; on failure every notice is
    // printed.
    EXPECT_EQ(notices.texts().count(QStringLiteral("请重新登录")), 1) << notices.texts().join(u',').toStdString();
    // The stack is back to the hub alone, and the login stack is the only presented controller.
    EXPECT_EQ(frame->stack(0)->viewControllers(), QList<ViewController*>{ hub });
    ASSERT_NE(frame->presentedLoginStack(), nullptr);
    EXPECT_EQ(frame->window()->presentedViewControllers(), QList<ViewController*>{ frame->presentedLoginStack() });
}

TEST_F(DiscoverTest, TheGridAndTheRowsOpenTheirScreens)
{
    reply({ { "errorcode", 0 }, { "datastr", trail() } });
    FindViewController* hub = openHub();
    // Tiles 3030 to 3032 open comics, the star movie group with "2" and the live list; the four
    // rows then open the task list, star directory, star movie group with "3" and tips list.
    for (int tag : { 3030, 3031, 3032 }) {
        tapThroughWindow(tile(hub, tag));
        comeBackTo(hub);
    }
    for (int i = 0; i < 4; ++i) {
        tapRowThroughWindow(hub->findTableView(), IndexPath::forRow(i, 0));
        comeBackTo(hub);
    }
    ASSERT_EQ(opened.size(), 7);
    EXPECT_EQ(opened.at(0), Route::to(Destination::Comics));
    EXPECT_EQ(opened.at(1), Route::to(Destination::StarMovieGroup, QStringLiteral("2")));
    EXPECT_EQ(opened.at(2), Route::to(Destination::LiveList));
    EXPECT_EQ(opened.at(3), Route::to(Destination::TaskList));
    EXPECT_EQ(opened.at(4), Route::to(Destination::StarDirectory));
    EXPECT_EQ(opened.at(5), Route::to(Destination::StarMovieGroup, QStringLiteral("3")));
    EXPECT_EQ(opened.at(6), Route::to(Destination::TipsList));

    // Tile 3033 opens an AroundVC that no factory here makes, so opened stays at seven.
    tapThroughWindow(tile(hub, 3033));
    settle();
    EXPECT_TRUE(qobject_cast<AroundVC*>(frame->stack(0)->topViewController()));

    // The last row's line spans the width; the others start 10 in.
    settle();
    frame->stack(0)->popViewControllerAnimated(false);
    settle();
    // Each separator is 47.5 from the top and 0.25 thick; the last row's spans the screen, the
    // others are inset 10 on each side.
    EXPECT_EQ(row(hub, 3)->findChild<View*>(QStringLiteral("separator"))->frame(), QRectF(0, 47.5, Screen::width(), 0.25));
    EXPECT_EQ(row(hub, 1)->findChild<View*>(QStringLiteral("separator"))->frame(), QRectF(10, 47.5, Screen::width() - 20, 0.25));
}

} // namespace
