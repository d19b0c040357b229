// The user's own page asks for the user's details every time it shows and hands them to the login
// session; it keeps the ids of the bound social accounts for the settings page.
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "mine/page/MyViewController.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/widgets/Button.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonObject>

namespace {

// The action the page uses to ask for its user's details.
const QString kDetails = QStringLiteral("QueryUserInfoDetails");

class MyPageDetailsTest : public MineScreen
{
protected:
    MyViewController* show() { return showNew<MyViewController>(); }
};

} // namespace

TEST_F(MyPageDetailsTest, EachShowingSendsTheDetailsRequestAndTheReplyReachesTheSession)
{
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    server.setEnvelope(kDetails, 0,
        QJsonObject{ { "weixinId", "wx-7" }, { "qqId", 12345 }, { "nickName", "新名字" }, { "userId", "u1" }, { "userPhone", "13800000000" } });
    MyViewController* page = show();
    ASSERT_TRUE(server.waitForRequests(kDetails, 1));
    // The session goes as se; userId and userInfoId are sent empty for the own page.
    EXPECT_EQ(server.lastRequest(kDetails).params, (QMap<QString, QString>{ { "se", "S-1" }, { "userId", "" }, { "userInfoId", "" } }));
    ASSERT_TRUE(waitUntil([&] { return !page->weixinId().isNull(); }));
    EXPECT_EQ(page->weixinId(), QStringLiteral("wx-7"));
    // A numeric qqId is held as its decimal text.
    EXPECT_EQ(page->qqId(), QStringLiteral("12345"));
    EXPECT_EQ(page->weiboId(), QStringLiteral("")); // missing: not bound
    // Missing gives an empty string, not a null one. Null is how the page shows that no reply was
    // applied, as the wait above relies on.
    EXPECT_FALSE(page->weiboId().isNull());
    EXPECT_EQ(LoginInfo::sharedInstance().nickName(), QStringLiteral("新名字"));

    // Shown again after a screen above it goes: asked again.
    auto* above = new MyViewController;
    // Another MyViewController, so its own showing sends the second request and the page shown
    // again sends the third.
    frame->stack(0)->pushViewController(above, false);
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == page; }));
    EXPECT_TRUE(server.waitForRequests(kDetails, 3));
}

TEST_F(MyPageDetailsTest, ARefusedOrShapelessReplyChangesNothing)
{
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    const QString nickName = LoginInfo::sharedInstance().nickName();
    // A refused code with a valid object, then success with data that is not an object. Neither
    // may set the ids or change the nickname.
    for (const auto& [code, data] : { std::pair{ 2, QJsonValue(QJsonObject{ { "weixinId", "wx-7" }, { "nickName", "别人" } }) },
             std::pair{ 0, QJsonValue(QStringLiteral("not an object")) } }) {
        server.clearRequests();
        server.setEnvelope(kDetails, code, data);
        // A new page each round, so a null weixinId means this round's reply was not applied.
        MyViewController* page = show();
        ASSERT_TRUE(server.waitForRequests(kDetails, 1));
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_TRUE(page->weixinId().isNull());
        EXPECT_EQ(LoginInfo::sharedInstance().nickName(), nickName);
    }
}

TEST_F(MyPageDetailsTest, WithoutASessionItAsksTheUserToLogInAndSendsNothing)
{
    show();
    // Without logIn there is no session: the page asks for a login and sends no request.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("请登录")); }));
    EXPECT_EQ(server.requestCount(kDetails), 0);
}

TEST_F(MyPageDetailsTest, TheEditorOpensOnlyForALoggedInUser)
{
    recordRoutes({ Destination::ProfileEditor });
    MyViewController* page = show();
    // Logged out, the edit button brings up the login stack instead of the editor. It is dismissed
    // so the later tap reaches the page.
    tapThroughWindow(page->editButton());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
    frame->presentedLoginStack()->dismissViewController(false);

    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    tapThroughWindow(page->editButton());
    ASSERT_EQ(opened.size(), 1);
    // Once logged in, the editor is pushed rather than presented.
    EXPECT_FALSE(opened.first().isPresented());
}

TEST_F(MyPageDetailsTest, TheSettingsPageGetsTheIdsOfTheLastDetailsReply)
{
    logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
    server.setEnvelope(kDetails, 0, QJsonObject{ { "weixinId", "wx-7" }, { "weiboId", "" }, { "qqId", 99 } });
    recordRoutes({ Destination::Settings });
    MyViewController* page = show();
    ASSERT_TRUE(waitUntil([&] { return !page->weixinId().isNull(); }));
    // The first row of section 2 opens settings, taking the ids of the last details reply.
    tapRowThroughWindow(page->mTableView(), IndexPath(2, 0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().extras.weixinId, QStringLiteral("wx-7"));
    // An empty weiboId passes through as empty, and the numeric qqId arrives as text.
    EXPECT_EQ(opened.first().extras.weiboId, QStringLiteral(""));
    EXPECT_EQ(opened.first().extras.qqId, QStringLiteral("99"));
}
