// Another user's page follows the server's profile at every appearance, follows and unfollows him
// by loading the profile again, and opens his lists; only the counts ask for a login.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "mine/friend/FriendViewController.h"
#include "mine/friend/HisInfoDetailModel.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RoutePrinter.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests FriendViewController and HisInfoDetailModel against a scripted server. show() only pushes
// the page, so a test can script the details reply first and inspect the page before the reply
// arrives. showLoaded() scripts a profile built by profile(), pushes the page, and waits for that
// load to finish. Follow taps go to the follow endpoint, and the tests check whether a details
// reload comes after them. Row and count taps are caught as routes through recordRoutes(); each
// test that needs a login calls logIn itself, because the login-free test must run with none.
const QString kDetails = u"QueryUserInfoDetails"_s;
const QString kFollow = u"PayOrCancelAttentionUser"_s;

// Builds a details record. ifMyAttention and the fans count are JSON values so cases can send
// numbers or text. userInfoId 6180002 is the number the stars row is expected to use when the page
// was opened without one.
QJsonObject profile(const QJsonValue& ifMyAttention, const QJsonValue& fans = 12)
{
    return { { "headImg", "" }, { "nickName", "追光的小鹿" }, { "attentionCount", 3 }, { "attentionedCount", fans },
        { "ifMyAttention", ifMyAttention }, { "userInfoId", "6180002" } };
}

class FriendPageTest : public MineScreen
{
protected:
    // userInfoId defaults to an empty string, and the first test expects it to be sent as an empty
    // parameter.
    FriendViewController* show(const QString& userId = u"10002"_s, const QString& userInfoId = {})
    {
        auto* page = new FriendViewController;
        page->setUserId(userId);
        page->setUserInfoId(userInfoId);
        push(page);
        return page;
    }
    FriendViewController* showLoaded(const QJsonObject& details = profile(0))
    {
        // Scripts the profile and counts requests before the push, so the wait covers this page's
        // own load even after earlier loads in the same test.
        server.setEnvelope(kDetails, 0, details);
        const int before = server.requestCount(kDetails);
        FriendViewController* page = show();
        EXPECT_TRUE(server.waitForRequests(kDetails, before + 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return page;
    }

    // Opens every screen the page may open as a bare page, noting the route.
    void recordRoutes()
    {
        // A tap leading to any of these destinations is recorded in opened instead of showing that
        // screen.
        MineScreen::recordRoutes(
            { Destination::FocusAndFans, Destination::MyStarTrace, Destination::MyActivity, Destination::FollowedStars, Destination::Feedback });
    }
};

// Compares only the characters of a label's attributed text and ignores its styling.
QString plainText(Label* label) { return label->attributedText().text(); }

} // namespace

TEST(HisInfoDetailModelTest, KeepsTextsAndNumbersAsSentAndLeavesMissingKeysWithoutValue)
{
    // attentionCount is a number and attentionedCount is text; both must come back as text.
    // ifMyAttention sent as the boolean true must count as followed.
    const HisInfoDetailModel model = HisInfoDetailModel::instanceFromDic(QJsonObject{ { "headImg", "http://h/1.png" }, { "nickName", "小鹿" },
        { "attentionCount", 1234 }, { "attentionedCount", "7" }, { "ifMyAttention", true } });
    EXPECT_EQ(model.headImgUrl, u"http://h/1.png"_s);
    EXPECT_EQ(model.focusCount, u"1234"_s);
    EXPECT_EQ(model.fansCount, u"7"_s);
    EXPECT_TRUE(model.isFollowed());
    // userInfoId is absent from the dictionary, so it must stay a null string rather than an empty
    // one.
    EXPECT_TRUE(model.userInfoId.isNull());
    // A value that is not an object must give a default-constructed model.
    EXPECT_EQ(HisInfoDetailModel::instanceFromDic(QJsonValue(u"x"_s)), HisInfoDetailModel());
}

TEST_F(FriendPageTest, TheHeaderWaitsForTheFirstProfileWhichIsAskedForWithAnEmptyNumber)
{
    logIn(u"S-1"_s, u"10001"_s);
    // The 200 ms delay holds the profile back, so the placeholder header can be checked before it
    // arrives.
    server.setReply(
        kDetails, ScriptedReply{ QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", profile(1, 1234) } }).toJson(), "text/html", 200, 200 });
    FriendViewController* page = show();
    EXPECT_TRUE(frame->stack(0)->isNavigationBarHidden());
    // Before the reply the header shows an empty name, the unfollowed title and zero counts.
    EXPECT_EQ(page->myName()->text(), u""_s);
    EXPECT_EQ(page->followHimBtn()->currentTitle(), u"+粉TA"_s);
    EXPECT_EQ(plainText(page->focusLabel()), u"关注  0"_s);
    EXPECT_EQ(plainText(page->fansLabel()), u"粉丝  0"_s);
    ASSERT_TRUE(server.waitForRequests(kDetails, 1));
    // userInfoId goes out empty because show() was given no number.
    EXPECT_EQ(server.lastRequest(kDetails).params, (QMap<QString, QString>{ { "se", "S-1" }, { "userId", "10002" }, { "userInfoId", "" } }));

    ASSERT_TRUE(waitUntil([&] { return page->myName()->text() == u"追光的小鹿"_s; }));
    EXPECT_EQ(page->followHimBtn()->currentTitle(), u"已粉"_s);
    EXPECT_EQ(plainText(page->focusLabel()), u"关注  3"_s);
    const AttributedString fans = page->fansLabel()->attributedText();
    EXPECT_EQ(fans.text(), u"粉丝  1234"_s);
    // The prefix and the number are styled apart: 17 points at the first character and 14 at the
    // last digit of 1234.
    EXPECT_EQ(fans.attributesAt(0).fontSize, 17);
    EXPECT_EQ(fans.attributesAt(int(fans.text().size()) - 1).fontSize, 14);
}

TEST_F(FriendPageTest, IfMyAttentionAsNumberOrTextSetsTheFollowButton)
{
    logIn(u"S-1"_s, u"10001"_s);
    const struct
    {
        QJsonValue value;
        bool followed;
    } cases[] = { { 1, true }, { u"1"_s, true }, { 0, false }, { u"0"_s, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toVariant().toString().toStdString());
        FriendViewController* page = showLoaded(profile(c.value));
        EXPECT_EQ(page->followHimBtn()->isSelected(), c.followed);
        EXPECT_EQ(page->followHimBtn()->currentTitle(), c.followed ? u"已粉"_s : u"+粉TA"_s);
        // Pops each page so the next case starts with a fresh one.
        frame->stack(0)->popViewControllerAnimated(false);
    }
}

TEST_F(FriendPageTest, AConfirmedToggleLoadsTheProfileAgainAndARefusedOneChangesNothing)
{
    logIn(u"S-1"_s, u"10001"_s);
    FriendViewController* page = showLoaded(profile(0));

    // Refused: no reload, no message, the button as it was.
    server.setEnvelope(kFollow, 2, QJsonValue(QJsonValue::Undefined), u"不能关注"_s);
    tapThroughWindow(page->followHimBtn());
    ASSERT_TRUE(server.waitForRequests(kFollow, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.lastRequest(kFollow).params, (QMap<QString, QString>{ { "se", "S-1" }, { "userId", "10002" } }));
    // A details count still at 1 shows that the refusal triggered no reload.
    EXPECT_EQ(server.requestCount(kDetails), 1);
    EXPECT_FALSE(page->followHimBtn()->isSelected());
    EXPECT_FALSE(frame->toastTexts().contains(u"不能关注"_s));

    // Failed: the same.
    server.setReply(kFollow, ScriptedReply{ {}, "text/html", 500 });
    tapThroughWindow(page->followHimBtn());
    ASSERT_TRUE(server.waitForRequests(kFollow, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kDetails), 1);

    // Confirmed: the button and counts come from the profile loaded again.
    server.setEnvelope(kFollow, 0, QJsonObject{});
    // The second profile reports followed with 13 fans, so the selected button and the new count
    // can only come from the reload, not from the button flipping by itself.
    server.setEnvelope(kDetails, 0, profile(1, 13));
    tapThroughWindow(page->followHimBtn());
    ASSERT_TRUE(waitUntil([&] { return page->followHimBtn()->isSelected(); }));
    EXPECT_EQ(server.requestCount(kDetails), 2);
    EXPECT_EQ(plainText(page->fansLabel()), u"粉丝  13"_s);
}

TEST_F(FriendPageTest, TheRowsAndTheMessageWorkWithoutALoginAndOnlyTheCountsAskForOne)
{
    recordRoutes();
    // The profile fails and no login is made, so the page has no nickname and no userInfoId to
    // pass on.
    server.setReply(kDetails, ScriptedReply{ {}, "text/html", 500 });
    FriendViewController* page = show(u"10002"_s);
    ASSERT_TRUE(server.waitForRequests(kDetails, 1));
    ASSERT_TRUE(waitForIdleNetwork());

    // No profile yet: the chat has no nickname, and "TA的明星" knows no number to name.
    tapThroughWindow(page->sendToHimBtn());
    backTo(page);
    TableView* table = page->friendTableView();
    // Row 0 opens nothing while no number is known, so only the chat and rows 1 and 2 add routes:
    // three in all.
    for (int row : { 0, 1, 2 }) {
        tapRowThroughWindow(table, IndexPath(0, row));
        EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
        backTo(page);
    }
    EXPECT_EQ(opened, (QList<Route>{ Route::feedback(0, u"10002"_s, {}), Route::myStarTrace(1, u"10002"_s), Route::myActivity(1, u"10002"_s) }));
    // None of these taps may ask for a login.
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);

    // The counts: the login screen, nothing opened.
    opened.clear();
    // Without a login a count button must present the login stack and record no route.
    tapThroughWindow(page->fansButton());
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FriendPageTest, TheCountsOpenHisListsAndTheStarsRowTakesTheLoadedNumber)
{
    recordRoutes();
    logIn(u"S-1"_s, u"10001"_s);
    FriendViewController* page = showLoaded(profile(0));
    // The follow count opens the follow list (type 0) and the fans count opens the fans list (type
    // 1), both as another user's list (viewType 1) for 10002.
    for (Button* count : { page->focusButton(), page->fansButton() }) {
        tapThroughWindow(count);
        backTo(page);
    }
    tapRowThroughWindow(page->friendTableView(), IndexPath(0, 0));
    EXPECT_EQ(opened, (QList<Route>{ Route::focusAndFans(0, 1, u"10002"_s), Route::focusAndFans(1, 1, u"10002"_s),
                          Route::to(Destination::FollowedStars, u"6180002"_s) }));

    // The opener's number wins over the profile's.
    opened.clear();
    // Each return from a count screen loaded the first page's profile again, so those loads are
    // scripted and allowed to settle before the count is taken.
    server.setEnvelope(kDetails, 0, profile(0));
    ASSERT_TRUE(waitForIdleNetwork());
    // (Each return to the first page loaded its profile again.)
    const int loads = server.requestCount(kDetails);
    // The second page is given its own userInfoId. It must be sent in the details request and used
    // by the stars row in place of the profile's 6180002.
    FriendViewController* second = show(u"10002"_s, u"61-given"_s);
    ASSERT_TRUE(server.waitForRequests(kDetails, loads + 1));
    EXPECT_EQ(server.lastRequest(kDetails).params.value(u"userInfoId"_s), u"61-given"_s);
    ASSERT_TRUE(waitForIdleNetwork());
    tapRowThroughWindow(second->friendTableView(), IndexPath(0, 0));
    EXPECT_EQ(opened, (QList<Route>{ Route::to(Destination::FollowedStars, u"61-given"_s) }));
}

TEST_F(FriendPageTest, EveryAppearanceLoadsTheProfileAndLeavingShowsTheBarAgain)
{
    logIn(u"S-1"_s, u"10001"_s);
    FriendViewController* page = showLoaded(profile(0));
    auto* above = new ViewController;
    server.setEnvelope(kDetails, 0, profile(1));
    // A pushed screen must bring the navigation bar back. Popping back to the page must hide the
    // bar again and load the profile a second time.
    frame->stack(0)->pushViewController(above, false);
    EXPECT_FALSE(frame->stack(0)->isNavigationBarHidden());
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_TRUE(frame->stack(0)->isNavigationBarHidden());
    ASSERT_TRUE(server.waitForRequests(kDetails, 2));
    ASSERT_TRUE(waitUntil([&] { return page->followHimBtn()->isSelected(); }));

    // Leaving through the back button must leave the bar shown for the screen below.
    tapThroughWindow(page->backButton());
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() != page; }));
    EXPECT_FALSE(frame->stack(0)->isNavigationBarHidden());
}
