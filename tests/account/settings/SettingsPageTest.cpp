// The settings page against the scripted server: the phone state, the rows with their
// decorations and destinations (both branches of the notification row), the cache size before
// and after clearing, unbinding a social account with refusals and transport failures keeping the
// button's state, and the logout.
#include "account/security/BindingPhoneViewController.h"
#include "account/settings/AboutUsViewController.h"
#include "account/settings/NotificationSetVC.h"
#include "account/settings/SetViewCell.h"
#include "account/settings/SetViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/image/ImageCache.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// The server action for removing a social binding. Its tests script its replies and read its
// recorded parameters.
const QString kUnbind = QStringLiteral("UserUnThirdBind");

// static_cast does no check, so this relies on the shared share service being a LocalShareService
// during tests. That cast is what gives access to its scripted login outcome and its request log.
LocalShareService* share() { return static_cast<LocalShareService*>(ShareService::shared()); }
const QString kBind = QStringLiteral("UserThirdBind");
// The logout action, whose replies decide whether the session ends and whether a toast follows.
const QString kLogout = QStringLiteral("UserLoginOut");

// Builds a reply the server drops before answering, so the page gets a transport failure instead
// of an envelope.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

class SettingsPageTest : public ApiTestFixture
{
protected:
    // Each test starts logged in as S-5 with user u5. The disk image cache and the service log are
    // emptied, so cache sizes and opened URLs count only what the test itself adds.
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn(QStringLiteral("S-5"), QStringLiteral("u5"));
        ImageCache::shared()->clearDisk();
        ServiceLog::shared()->clear();
    }
    void TearDown() override
    {
        frame.reset();
        share()->reset();
        ImageCache::shared()->clearDisk();
        // Unpinning makes later tests see the real system version again after a test that pinned
        // one.
        SystemVersion::pinForTesting(std::nullopt);
        ApiTestFixture::TearDown();
    }

    // The three platform ids are set before the push, so they are in place when the page loads its
    // view. Each defaults to empty, meaning unbound.
    SetViewController* open(const QString& weixinId = {}, const QString& weiboId = {}, const QString& qqId = {})
    {
        auto* page = new SetViewController;
        page->setWeixinId(weixinId);
        page->setWeiboId(weiboId);
        page->setQqId(qqId);
        frame->stack(0)->pushViewController(page, false);
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == page && page->isViewLoaded(); }));
        return page;
    }

    static SetViewCell* cell(SetViewController* page, int section, int row)
    {
        return qobject_cast<SetViewCell*>(page->setTableView()->cellForRowAtIndexPath(IndexPath(section, row)));
    }

    // Takes the most recently shown dialog, or null when none is showing.
    static DialogOverlay* shownDialog() { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); }

    // Taps the button with that title on the dialog showing.
    static bool answer(const QString& title)
    {
        // Waits until some dialog is actually shown before looking for the button.
        if (!waitUntil([] { return shownDialog() && shownDialog()->isShown(); }))
            return false;
        DialogOverlay* dialog = shownDialog();
        // Clicks the first button whose title matches. A timeout or a missing title gives false,
        // which the callers' ASSERTs report.
        for (int i = 0; i < dialog->numberOfButtons(); ++i) {
            if (dialog->buttonTitleAtIndex(i) == title) {
                dialog->clickButtonAtIndex(i);
                return true;
            }
        }
        return false;
    }

    // Stores that many 'x' bytes under one fixed key. Because SetUp emptied the disk cache, this
    // data is the whole cache size the page shows.
    static void fillCache(qint64 bytes) { ImageCache::shared()->storeDataOnDisk(QStringLiteral("settings-test-a"), QByteArray(bytes, 'x')); }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

// ---- Layout and state ----------------------------------------------------------------------------

TEST_F(SettingsPageTest, ThePhoneStateFollowsTheSessionOnEveryAppearance)
{
    // With no phone in the session the label shows the unbound text.
    SetViewController* page = open();
    EXPECT_EQ(page->linkStateLabel()->text(), QStringLiteral("未绑定"));
    LoginInfo::sharedInstance().setUserPhone(QStringLiteral("13800000000"));
    // Pushing and popping another screen makes the settings page appear again. The label must
    // change on that reappearance, not only when the view first loads.
    auto* above = new NotificationSetVC;
    frame->stack(0)->pushViewController(above, false);
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == page; }));
    EXPECT_EQ(page->linkStateLabel()->text(), QStringLiteral("已绑定"));
}

TEST_F(SettingsPageTest, EachPlatformButtonShowsWhetherItsAccountIsBound)
{
    // Each case gives the three ids in platform order weixin, weibo, qq, and the selection
    // expected for each button. A button is selected exactly when its id is not empty.
    const struct
    {
        QString weixin, weibo, qq;
        bool selected[3];
    } cases[]
        = { { {}, {}, {}, { false, false, false } }, { "wx-1", "", "qq-1", { true, false, true } }, { "", "wb-2", "", { false, true, false } } };
    for (const auto& row : cases) {
        SetViewController* page = open(row.weixin, row.weibo, row.qq);
        for (int i = 0; i < 3; ++i) {
            // Platform(i) relies on the enumerators counting 0, 1, 2 in that same order. Each
            // button's tag is kFirstPlatformTag plus its index.
            Button* button = page->platformButton(SetViewController::Platform(i));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->tag(), SetViewController::kFirstPlatformTag + i);
            EXPECT_EQ(button->isSelected(), row.selected[i]) << i;
            // Centres sit 100 apart around the middle of the view at height 120. For example, a
            // width of 320 gives x at 60, 160 and 260.
            EXPECT_EQ(button->frame().center(), QPointF(page->view()->frameWidth() / 2 + 100 * (i - 1), 120));
        }
        frame->stack(0)->popViewControllerAnimated(false);
    }
}

TEST_F(SettingsPageTest, RowsCarryTheirTitlesArrowsLinesAndTheCacheSize)
{
    // 3 × 1024 × 1024 / 2 = 1,572,864 bytes, exactly 1.5 MiB, which the label shows as "1.5M".
    fillCache(3 * 1024 * 1024 / 2);
    SetViewController* page = open();
    struct Row
    {
        int section, row;
        const char* title;
        bool arrow, line, cache;
    };
    // The table lists, for each cell, its section, row, title, and whether it shows an arrow, a
    // separator and a cache label. Only the clear-cache row carries a cache label, and the last
    // row of each section hides its separator.
    const Row rows[] = { { 0, 0, "消息通知", true, true, false }, { 0, 1, "清除缓存", true, false, true }, { 1, 0, "关于我们", true, true, false },
        { 1, 1, "给个好评", false, true, false }, { 1, 2, "意见反馈", true, false, false } };
    for (const Row& row : rows) {
        SetViewCell* c = cell(page, row.section, row.row);
        ASSERT_TRUE(c) << row.title;
        EXPECT_EQ(c->iconLabel()->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(!c->rightArrowheadImg()->isHidden(), row.arrow) << row.title;
        EXPECT_EQ(!c->separateLine()->isHidden(), row.line) << row.title;
        // The other rows have no cache size label at all, so the accessor returns null for them.
        EXPECT_EQ(c->cacheSizeLabel() != nullptr, row.cache) << row.title;
    }
    Label* size = cell(page, 0, 1)->cacheSizeLabel();
    EXPECT_EQ(size->tag(), SetViewCell::kCacheSizeTag);
    EXPECT_EQ(size->text(), QStringLiteral("1.5M"));
}

TEST(SetViewCellTest, TheCacheSizeAlwaysHasOneDecimal)
{
    // The size is in MiB with one decimal. 0 gives "0.0M". 1,048,576 + 102,400 bytes is about
    // 1.098 MiB, which gives "1.1M". One byte over 100 MiB still gives "100.0M".
    const std::pair<qint64, const char*> cases[]
        = { { 0, "0.0M" }, { 1024 * 1024, "1.0M" }, { 1024 * 1024 + 100 * 1024, "1.1M" }, { 100 * 1024 * 1024 + 1, "100.0M" } };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SetViewCell::cacheSizeText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST_F(SettingsPageTest, ClearingTheCacheAsksFirstAndLeavesZero)
{
    fillCache(2 * 1024 * 1024);
    SetViewController* page = open();
    EXPECT_EQ(cell(page, 0, 1)->cacheSizeLabel()->text(), QStringLiteral("2.0M"));

    // The first tap asks the question. Cancelling keeps the data on disk.
    tapRowThroughWindow(page->setTableView(), IndexPath(0, 1));
    ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
    EXPECT_EQ(shownDialog()->title(), QStringLiteral("提示"));
    EXPECT_EQ(shownDialog()->message(), QStringLiteral("是否要清空缓存"));
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    EXPECT_GT(ImageCache::shared()->diskCacheSize(), 0);
    // The cancelled dialog must be gone before the second tap, or answer could find it instead of
    // the new one.
    ASSERT_TRUE(waitUntil([] { return DialogOverlay::shownDialogs().isEmpty(); }));

    tapRowThroughWindow(page->setTableView(), IndexPath(0, 1));
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    // The disk is empty as soon as the confirm is handled. The label, read from a fresh cell on
    // each poll, reaches "0.0M" only later.
    EXPECT_EQ(ImageCache::shared()->diskCacheSize(), 0);
    ASSERT_TRUE(waitUntil([&] { return cell(page, 0, 1) && cell(page, 0, 1)->cacheSizeLabel()->text() == QStringLiteral("0.0M"); }));
}

// ---- Destinations ---------------------------------------------------------------------------------

TEST_F(SettingsPageTest, TheNotificationRowPushesThePageBeforeEightAndOpensTheSystemSettingsFromEightOn)
{
    // Below 8 the notification row pushes the in-app page and opens no system URL.
    SystemVersion::pinForTesting(7.1);
    SetViewController* page = open();
    tapRowThroughWindow(page->setTableView(), IndexPath(0, 0));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<NotificationSetVC*>(frame->stack(0)->topViewController()); }));
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() == page; }));
    EXPECT_TRUE(ServiceLog::shared()->entries(QStringLiteral("system")).isEmpty());

    // From 8.0 on, the same tap opens the system settings URL through the system service and
    // pushes nothing. The log entry is there as soon as the tap returns.
    SystemVersion::pinForTesting(8.0);
    tapRowThroughWindow(page->setTableView(), IndexPath(0, 0));
    const QList<ServiceEvent> opened = ServiceLog::shared()->entries(QStringLiteral("system"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().details.value(QStringLiteral("url")).toString(), QStringLiteral("app-settings:"));
    EXPECT_EQ(frame->stack(0)->topViewController(), page);
}

TEST_F(SettingsPageTest, TheReviewRowOpensTheStoresReviewPage)
{
    SetViewController* page = open();
    // The review row logs one system URL. Its scheme, path and query are checked separately, with
    // the query encoding the space as '+'.
    tapRowThroughWindow(page->setTableView(), IndexPath(1, 1));
    const QList<ServiceEvent> opened = ServiceLog::shared()->entries(QStringLiteral("system"));
    ASSERT_EQ(opened.size(), 1);
    const QUrl url(opened.first().details.value(QStringLiteral("url")).toString());
    EXPECT_EQ(url.scheme(), QStringLiteral("itms-apps"));
    EXPECT_EQ(url.path(), QStringLiteral("/WebObjects/MZStore.woa/wa/viewContentsUserReviews"));
    EXPECT_EQ(url.query(), QStringLiteral("type=Purple+Software&id=1000000000"));
}

TEST_F(SettingsPageTest, TheAboutAndFeedbackRowsOpenTheirScreens)
{
    std::optional<Route> feedback;
    // For the scope of this test, the feedback destination is built by this factory. It records
    // the route it is given and returns a NotificationSetVC.
    ScopedScreenFactory factory(Destination::Feedback, [&](const Route& route) {
        feedback = route;
        return new NotificationSetVC;
    });
    SetViewController* page = open();
    tapRowThroughWindow(page->setTableView(), IndexPath(1, 0));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AboutUsViewController*>(frame->stack(0)->topViewController()); }));
    // The about page is pushed with the bottom bar hidden.
    EXPECT_TRUE(frame->stack(0)->topViewController()->hidesBottomBarWhenPushed());
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() == page; }));

    tapRowThroughWindow(page->setTableView(), IndexPath(1, 2));
    // The feedback route is built during the tap itself. It is pushed, not presented, and carries
    // msgType 1.
    ASSERT_TRUE(feedback.has_value());
    EXPECT_EQ(feedback->extras.msgType, 1);
    EXPECT_FALSE(feedback->isPresented());
}

// ---- Unbinding ---------------------------------------------------------------------------------------

struct UnbindRow
{
    // One platform row: its name for the test, its enumerator, the display name the question uses,
    // and the type string sent to the server.
    const char* name;
    SetViewController::Platform platform;
    const char* platformName;
    const char* type;
};

class UnbindQuestionTest : public SettingsPageTest, public testing::WithParamInterface<UnbindRow>
{
};

TEST_P(UnbindQuestionTest, ABoundPlatformAsksByNameAndUnbindsTheIdItHolds)
{
    const UnbindRow& row = GetParam();
    server.setEnvelope(kUnbind, 0, QJsonObject());
    // All three platforms start bound, so the request shows which id belongs to the tapped button.
    SetViewController* page = open(QStringLiteral("wx-1"), QStringLiteral("wb-2"), QStringLiteral("qq-3"));
    Button* button = page->platformButton(row.platform);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
    EXPECT_EQ(shownDialog()->message(), QStringLiteral("你已绑定了%1，是否需要取消绑定").arg(QString::fromUtf8(row.platformName)));
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    ASSERT_TRUE(server.waitForRequests(kUnbind, 1));
    // The ids are indexed by the platform enumerator, so their order must match WeChat, Weibo, QQ.
    const QString ids[] = { "wx-1", "wb-2", "qq-3" };
    EXPECT_EQ(server.lastRequest(kUnbind).params,
        (QMap<QString, QString>{ { "se", "S-5" }, { "uuid", ids[row.platform] }, { "type", QString::fromLatin1(row.type) } }));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("已取消绑定")); }));
    // A successful unbind clears the button's selection.
    EXPECT_FALSE(button->isSelected());
}

INSTANTIATE_TEST_SUITE_P(Platforms, UnbindQuestionTest,
    testing::Values(UnbindRow{ "wechat", SetViewController::WeChat, "微信", "weixin" },
        UnbindRow{ "weibo", SetViewController::Weibo, "新浪微博", "sina" }, UnbindRow{ "qq", SetViewController::QQ, "QQ", "qq" }),
    RowNamed());

TEST_F(SettingsPageTest, CancellingTheUnbindQuestionSendsNothing)
{
    SetViewController* page = open(QStringLiteral("wx-1"));
    QTest::mouseClick(page->platformButton(SetViewController::WeChat), Qt::LeftButton);
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    // The network is waited on first, so a request that was still in flight would show up in the
    // count.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kUnbind), 0);
    EXPECT_TRUE(page->platformButton(SetViewController::WeChat)->isSelected());
}

struct FailedBindRow
{
    const char* name;
    ScriptedReply reply;
    QString toast;
};

class FailedUnbindTest : public SettingsPageTest, public testing::WithParamInterface<FailedBindRow>
{
};

TEST_P(FailedUnbindTest, TheButtonKeepsItsStateAndTheUserIsTold)
{
    const FailedBindRow& row = GetParam();
    server.setReply(kUnbind, row.reply);
    SetViewController* page = open(QStringLiteral("wx-1"));
    // Calling the unbind method directly skips the confirmation dialog.
    page->userCancelBindingWithUuid(QStringLiteral("wx-1"), page->platformButton(SetViewController::WeChat));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    EXPECT_TRUE(page->platformButton(SetViewController::WeChat)->isSelected());
    // Besides the button, the stored id also survives the failure.
    EXPECT_EQ(page->weixinId(), QStringLiteral("wx-1"));
}

// A refusal shows the server's message. A dropped reply shows the page's network text.
INSTANTIATE_TEST_SUITE_P(Replies, FailedUnbindTest,
    testing::Values(FailedBindRow{ "refused", ScriptedReply{ R"({"errorcode":3,"message":"解绑失败"})" }, "解绑失败" },
        FailedBindRow{ "transport failure", dropped(), "网络异常" }),
    RowNamed());

TEST_F(SettingsPageTest, ABindRecordsTheIdThatALaterUnbindSends)
{
    server.setEnvelope(kBind, 0, QJsonObject());
    server.setEnvelope(kUnbind, 0, QJsonObject());
    SetViewController* page = open();
    Button* weibo = page->platformButton(SetViewController::Weibo);
    // Calling the bind method directly skips the social login. The page starts with no weibo id.
    page->userThirdBindWithUuid(QStringLiteral("wb-77"), weibo);
    // The selection changes only once the bind reply has been handled.
    ASSERT_TRUE(waitUntil([&] { return weibo->isSelected(); }));
    EXPECT_EQ(server.lastRequest(kBind).params, (QMap<QString, QString>{ { "se", "S-5" }, { "uuid", "wb-77" }, { "type", "sina" } }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("绑定成功")));
    EXPECT_EQ(page->weiboId(), QStringLiteral("wb-77"));

    // The later unbind must send the id recorded by the bind, not the empty one the page opened
    // with.
    QTest::mouseClick(weibo, Qt::LeftButton);
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    ASSERT_TRUE(server.waitForRequests(kUnbind, 1));
    EXPECT_EQ(server.lastRequest(kUnbind).params.value(QStringLiteral("uuid")), QStringLiteral("wb-77"));
}

class FailedBindTest : public SettingsPageTest, public testing::WithParamInterface<FailedBindRow>
{
};

TEST_P(FailedBindTest, TheButtonStaysUnboundAndTheUserIsTold)
{
    const FailedBindRow& row = GetParam();
    server.setReply(kBind, row.reply);
    SetViewController* page = open();
    // A failed bind leaves the QQ button unselected and the QQ id empty.
    page->userThirdBindWithUuid(QStringLiteral("qq-9"), page->platformButton(SetViewController::QQ));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    EXPECT_FALSE(page->platformButton(SetViewController::QQ)->isSelected());
    EXPECT_EQ(page->qqId(), QString());
}

// The refusal message comes from the server, and the transport failure uses the same network text
// as a failed unbind.
INSTANTIATE_TEST_SUITE_P(Replies, FailedBindTest,
    testing::Values(FailedBindRow{ "refused", ScriptedReply{ R"({"errorcode":2,"message":"该账号已绑定其他用户"})" }, "该账号已绑定其他用户" },
        FailedBindRow{ "transport failure", dropped(), "网络异常" }),
    RowNamed());

// ---- Logout ----------------------------------------------------------------------------------------

TEST_F(SettingsPageTest, AnAcceptedLogoutEndsTheSessionAndShowsTheLoginScreen)
{
    // The logout asks for confirmation first. Once accepted, it ends the session, shows its toast,
    // returns the stack to its root and presents the login stack.
    server.setEnvelope(kLogout, 0, QJsonObject());
    SetViewController* page = open();
    QTest::mouseClick(page->exitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
    EXPECT_EQ(shownDialog()->message(), QStringLiteral("确定退出当前账号？"));
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    ASSERT_TRUE(server.waitForRequests(kLogout, 1));
    EXPECT_EQ(server.lastRequest(kLogout).params.value(QStringLiteral("se")), QStringLiteral("S-5"));
    ASSERT_TRUE(waitUntil([] { return !LoginInfo::isLogin(); }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("退出成功！")));
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
}

TEST_F(SettingsPageTest, ALogoutThatFailsInTransportEndsTheSessionSilently)
{
    // Even a dropped logout ends the session and shows the login screen, but without the success
    // toast.
    server.setReply(kLogout, dropped());
    SetViewController* page = open();
    page->exitLoginRequest();
    ASSERT_TRUE(waitUntil([] { return !LoginInfo::isLogin(); }));
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("退出成功！")));
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
}

// The session is ended by the client, with its own notice: the page adds no logout of its own,
// which would leave the client a session already gone and the user no word of the expiry.
TEST_F(SettingsPageTest, AnExpiredLogoutEndsTheSessionWithTheClientsNoticeAndLoginScreen)
{
    // Errorcode 1 with no message. The expiry notice and the login screen must come from the
    // client's handling of it.
    server.setReply(kLogout, ScriptedReply{ .body = R"({"errorcode":1})" });
    SetViewController* page = open();
    page->exitLoginRequest();
    ASSERT_TRUE(server.waitForRequests(kLogout, 1));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("请重新登录")); }));
    EXPECT_FALSE(LoginInfo::isLogin());
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("退出成功！")));
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
}

TEST_F(SettingsPageTest, ARefusedLogoutKeepsTheUserLoggedInAndThePageOpen)
{
    // A refusal with errorcode 2 leaves the session and the page as they were. Not even the
    // server's message appears as a toast.
    server.setEnvelope(kLogout, 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("不行"));
    SetViewController* page = open();
    page->exitLoginRequest();
    ASSERT_TRUE(server.waitForRequests(kLogout, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(LoginInfo::isLogin());
    EXPECT_EQ(frame->stack(0)->topViewController(), page);
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

// A logout's reply that comes after another login: accepted, lost or expired, it ends nothing of
// the session that began after it was sent.
struct LateLogoutRow
{
    // The name RowNamed gives the test, next to the reply that arrives after the next login.
    const char* name;
    ScriptedReply reply;
};

class LateLogoutTest : public SettingsPageTest, public testing::WithParamInterface<LateLogoutRow>
{
};

// Holding the reply for 400 ms leaves time for a new login before the logout's answer reaches the
// page.
ScriptedReply held(ScriptedReply reply)
{
    reply.delayMs = 400;
    return reply;
}

const LateLogoutRow kLateLogoutRows[] = {
    { "accepted", held(ScriptedReply{ .body = R"({"errorcode":0,"message":""})" }) },
    { "lost", held(dropped()) },
    { "expired", held(ScriptedReply{ .body = R"({"errorcode":1})" }) },
};

TEST_P(LateLogoutTest, EndsNothingOfTheNextSession)
{
    // The sequence is: send the logout, wait until the server has it, then log in as S-6 while the
    // reply is still held.
    server.setReply(kLogout, GetParam().reply);
    SetViewController* page = open();
    page->exitLoginRequest();
    ASSERT_TRUE(server.waitForRequests(kLogout, 1));
    logIn(QStringLiteral("S-6"), QStringLiteral("u6"));
    // The stored session key is read right after the new login. It must be unchanged once the late
    // reply has been handled.
    const QString stored = UserDefaults::standard().stringForKey(QStringLiteral("session_key"));
    ASSERT_TRUE(waitForIdleNetwork());
    // Waiting for the queued calls as well covers handlers the late reply posts to the event queue
    // after the network goes idle.
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(LoginInfo::sharedInstance().session(), QStringLiteral("S-6"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("session_key")), stored);
    // Whatever the late reply says, there is no login screen, the page stays on top, and neither
    // the success nor the expiry toast appears.
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
    EXPECT_EQ(frame->stack(0)->topViewController(), page);
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("退出成功！")));
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
}

INSTANTIATE_TEST_SUITE_P(Replies, LateLogoutTest, testing::ValuesIn(kLateLogoutRows), RowNamed());

// ---- Binding through the social login ---------------------------------------------------------------

struct BindRow
{
    // One platform row: the key the page asks the share service to log in with, the id the
    // scripted login is expected to report, and the type sent with the bind.
    const char* name;
    SetViewController::Platform platform;
    const char* shareKey;
    const char* usid;
    const char* type;
};

class SocialBindTest : public SettingsPageTest, public testing::WithParamInterface<BindRow>
{
};

TEST_P(SocialBindTest, AnUnboundPlatformSignsOnAndBindsTheAccountsId)
{
    const BindRow& row = GetParam();
    server.setEnvelope(kBind, 0, QJsonObject());
    // The scripted outcome makes the social login succeed, so the tap leads straight on to a bind
    // request.
    share()->setScriptedLoginOutcome(LocalShareService::LoginOutcome::Success);
    SetViewController* page = open();
    Button* button = page->platformButton(row.platform);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kBind, 1));
    // Exactly one social login is asked for, with the platform's key.
    EXPECT_EQ(share()->loginRequests(), QStringList{ QString::fromLatin1(row.shareKey) });
    EXPECT_EQ(server.lastRequest(kBind).params,
        (QMap<QString, QString>{ { "se", "S-5" }, { "uuid", QString::fromLatin1(row.usid) }, { "type", QString::fromLatin1(row.type) } }));
    ASSERT_TRUE(waitUntil([&] { return button->isSelected(); }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("绑定成功")));
}

INSTANTIATE_TEST_SUITE_P(Platforms, SocialBindTest,
    testing::Values(BindRow{ "wechat", SetViewController::WeChat, "wxsession", "wx-fan-0001", "weixin" },
        BindRow{ "weibo", SetViewController::Weibo, "sina", "wb-fan-0001", "sina" },
        BindRow{ "qq", SetViewController::QQ, "qq", "qq-fan-0001", "qq" }),
    RowNamed());

TEST_F(SettingsPageTest, AnAbandonedOrFailedSocialLoginBindsNothing)
{
    // Cancelling, failing, and succeeding without an account each send no bind and leave the
    // button unselected.
    for (const LocalShareService::LoginOutcome outcome : { LocalShareService::LoginOutcome::Cancel, LocalShareService::LoginOutcome::Failure,
             LocalShareService::LoginOutcome::SuccessWithoutAccount }) {
        share()->setScriptedLoginOutcome(outcome);
        SetViewController* page = open();
        QTest::mouseClick(page->platformButton(SetViewController::QQ), Qt::LeftButton);
        // Polls until the page has asked the share service for a login.
        ASSERT_TRUE(waitUntil([] { return !share()->loginRequests().isEmpty(); }));
        // The login's answer has reached the page; a bind it sent would still be in flight.
        ASSERT_TRUE(waitForQueuedCalls());
        // The network is idle as well, so a bind request would already be recorded before the
        // count is read.
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_EQ(server.requestCount(kBind), 0) << int(outcome);
        EXPECT_FALSE(page->platformButton(SetViewController::QQ)->isSelected());
        frame->stack(0)->popViewControllerAnimated(false);
        // The share service is reset between outcomes, so the next iteration's wait sees only its
        // own login request.
        share()->reset();
    }
}

TEST_F(SettingsPageTest, ThePhoneRowOpensTheAccountSecurity)
{
    SetViewController* page = open();
    // The phone row's button is found by its object name inside the page's view.
    QTest::mouseClick(page->view()->findChild<Button*>(QStringLiteral("linkPhoneButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<BindingPhoneViewController*>(frame->stack(0)->topViewController()); }));
}
