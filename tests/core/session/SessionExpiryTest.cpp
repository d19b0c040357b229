/*
 * Sends expired-session replies through the network layer from a scripted server and checks what
 * follows. The checks are whether the session ends, whether 请重新登录 is shown once, whether the home
 * stack pops to its root with one login stack over the tabs, and what happens to spinners. The
 * fixture starts logged in with the home stack three controllers deep, so a stack of 1 means the
 * expiry ran and 3 means it did not. Gates and delays hold replies back, so that a logout, a new
 * login or another expiry happens first.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/ApiTestFixture.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/NoticeLog.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>

namespace {

class SessionExpiryTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        // The frame must exist before anything is pushed, since the pushes go onto its stack(0).
        frame = std::make_unique<AppFrame>();
        logIn();
        // The user is two screens deep in the home stack.
        frame->stack(0)->pushViewController(new ViewController, false);
        // With the root, the home stack now holds three controllers.
        frame->stack(0)->pushViewController(new ViewController, false);
    }

    void TearDown() override
    {
        // The frame is destroyed before the fixture's own teardown runs.
        frame.reset();
        ApiTestFixture::TearDown();
    }

    bool waitForLoginScreen()
    {
        // Polls until some login stack is presented in the frame.
        return waitUntil([&] { return frame->presentedLoginStack() != nullptr; });
    }
    // A task has ended, and its reply is gone, once its handle is empty: nothing follows then.
    static bool waitForEnd(const DataTask& task)
    {
        return waitUntil([&] { return task.isNull(); });
    }

    bool spinnerIn(ProgressHUD::State state) const
    {
        // Any HUD in the window counts, since the tests do not hold the one they caused, and only
        // spinner-mode HUDs match.
        const QList<ProgressHUD*> huds = frame->window()->findChildren<ProgressHUD*>();
        return std::any_of(
            huds.cbegin(), huds.cend(), [state](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && hud->state() == state; });
    }
    // FadingIn counts as showing, so a spinner that has just been asked for is seen before its
    // animation ends.
    bool spinnerShowing() const { return spinnerIn(ProgressHUD::State::Shown) || spinnerIn(ProgressHUD::State::FadingIn); }

    std::unique_ptr<AppFrame> frame;
};

struct ExpiredCase
{
    std::string name;
    QJsonObject reply;
    // Makes gtest print the case name rather than the raw bytes of the struct.
    friend void PrintTo(const ExpiredCase& c, std::ostream* os) { *os << c.name; }
};

class ExpiredGetReplyTest : public SessionExpiryTest, public ::testing::WithParamInterface<ExpiredCase>
{
};

} // namespace

TEST_P(ExpiredGetReplyTest, EndsTheSessionAfterTellingTheScreenItsRequestFailed)
{
    server.setJsonReply(QStringLiteral("QueryUserInfoDetails"), GetParam().reply);
    int calls = 0;
    int replies = 0;
    bool sawExpiry = false;
    bool sessionStillSetDuringCallback = false;
    // The door issues a GET straight through the network layer with no scope, and the failure
    // callback receives the expiry.
    NetworkManagerTestDoor::get(
        NetworkManager::urlForAction(QStringLiteral("QueryUserInfoDetails")), {}, [&](const ApiReply&) { ++replies; },
        [&](const HttpError& error) {
            ++calls;
            sawExpiry = error.isSessionExpired();
            // Read inside the callback: the session must still be set then, so the screen hears of
            // its failure before the session ends.
            sessionStillSetDuringCallback = LoginInfo::isLogin();
        });
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(sawExpiry);
    EXPECT_TRUE(sessionStillSetDuringCallback);
    EXPECT_FALSE(LoginInfo::isLogin());
    // The home stack is popped from three controllers back to its root.
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(frame->tabs()));
}

TEST_F(SessionExpiryTest, AnExpiredReplyToARequestOfTheCurrentSessionEndsIt)
{
    server.setJsonReply(QStringLiteral("QueryPointTaskList"), QJsonObject{ { "errorcode", 1 } });
    (void)NetworkManager::getRequestScoreForTaskWithSe(LoginInfo::sharedInstance().session(), [](const ApiReply&) {}, {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_FALSE(LoginInfo::isLogin());
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
}

INSTANTIATE_TEST_SUITE_P(Replies, ExpiredGetReplyTest,
    ::testing::Values(ExpiredCase{ "Errorcode1", { { "errorcode", 1 }, { "message", "expired" } } },
        ExpiredCase{ "Errorcode0AndErrorid1", { { "errorcode", 0 }, { "errorid", 1 } } },
        ExpiredCase{ "ErroridAsText", { { "errorcode", "0" }, { "errorid", "1" } } }),
    [](const ::testing::TestParamInfo<ExpiredCase>& info) { return info.param.name; });

TEST_F(SessionExpiryTest, TheSpinnerIsGoneOnceTheLoginScreenShowsThoughTheScreenIgnoredTheReply)
{
    // A spinner shown by the main window before the request, which the expiry must take down even
    // though the reply handler does nothing.
    MyTools::showHUDInView(MyTools::getMainWindow());
    ASSERT_TRUE(waitUntil([&] { return spinnerIn(ProgressHUD::State::Shown); }));
    server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject{ { "errorcode", 1 } });
    NetworkManagerTestDoor::get(NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {}, [](const ApiReply&) {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_FALSE(spinnerShowing());
}

TEST_F(SessionExpiryTest, APostReplyWithErrorcodeOneLeavesTheSessionAlone)
{
    server.setJsonReply(QStringLiteral("AddStarTrail"), QJsonObject{ { "errorcode", 1 }, { "message", "expired" } });
    std::optional<ApiReply> received;
    const DataTask task = NetworkManagerTestDoor::post(
        NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), {}, [&](const ApiReply& reply) { received = reply; });
    ASSERT_TRUE(waitForEnd(task));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->code(), 1);
    EXPECT_EQ(received->message(), QStringLiteral("expired"));
    EXPECT_FALSE(received->isSuccess());
    EXPECT_TRUE(LoginInfo::isLogin());
    // Still three controllers and no login stack, so no expiry ran.
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
}

TEST_F(SessionExpiryTest, ThreeExpiredRepliesInFlightShowOneLoginScreen)
{
    server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject{ { "errorcode", 1 } });
    int expired = 0;
    QList<DataTask> tasks;
    // All three requests are in flight before any reply, so each reply arrives while the others
    // are still pending.
    for (int i = 0; i < 3; ++i)
        tasks << NetworkManagerTestDoor::get(
            NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {}, [](const ApiReply&) {},
            [&](const HttpError& error) { expired += error.isSessionExpired() ? 1 : 0; });
    for (const DataTask& task : tasks)
        ASSERT_TRUE(waitForEnd(task));
    // Each owner still hears its own expiry, though only one login stack is presented.
    EXPECT_EQ(expired, 3);
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(frame->window()->presentedViewControllers().size(), 1);
}

// Logged out, the first expired reply asks for a login, as any expiry does; the others asked in
// the same logged-out time end only their own requests: no second notice, and a spinner shown
// since (the login's) stays.
TEST_F(SessionExpiryTest, TwoExpiredRepliesWhileLoggedOutAskForALoginOnce)
{
    // Logged out first, so both requests are asked with no session in the same logged-out
    // generation.
    LoginInfo::exitLogin();
    ReplyGate first;
    ReplyGate second;
    const QString action = QStringLiteral("QueryMessages");
    // The two replies are queued in order, each behind its own gate, so they can be released one
    // at a time.
    server.enqueueReply(action, ScriptedReply{ .body = R"({"errorcode":1})", .gate = &first });
    server.enqueueReply(action, ScriptedReply{ .body = R"({"errorcode":1})", .gate = &second });
    int ended = 0;
    const NoticeLog notices;
    for (int i = 0; i < 2; ++i)
        NetworkManagerTestDoor::get(NetworkManager::urlForAction(action), {}, [](const ApiReply&) {}, RequestFailure::ending([&] { ++ended; }));
    ASSERT_TRUE(server.waitForRequests(action, 2));

    first.open();
    ASSERT_TRUE(waitForLoginScreen());
    // The first reply alone gives the notice, pops the home stack and presents the login screen.
    EXPECT_EQ(notices.texts().count(QStringLiteral("请重新登录")), 1);
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    // A spinner shown after the login screen is up, which the second expiry must leave in place.
    MyTools::showHUDInView(MyTools::getMainWindow());
    ASSERT_TRUE(spinnerShowing());

    second.open();
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    ASSERT_TRUE(waitForQueuedCalls());
    // Both owners have ended, yet there is still one notice and one presented controller.
    EXPECT_EQ(notices.texts().count(QStringLiteral("请重新登录")), 1);
    EXPECT_TRUE(spinnerShowing());
    EXPECT_EQ(frame->window()->presentedViewControllers().size(), 1);
    // The spinner is dismissed so that it does not outlast the test.
    MyTools::dismissHUD();
}

TEST_F(SessionExpiryTest, AStackPresentedOverTheRootGoesAndTheLoginScreenComesOverTheTabs)
{
    // Search results are presented in their own stack from the home stack, one screen deep.
    auto* results = new BaseNavigationController(new ViewController);
    results->pushViewController(new ViewController, false);
    // The results stack is presented by stack(0), one level below where the login stack will be
    // presented.
    frame->stack(0)->presentViewController(results, false);
    ASSERT_EQ(frame->stack(0)->presentedViewController(), results);
    // The guarded pointer turns null once the presented stack is deleted, which the last check
    // waits for.
    QPointer<ViewController> presented(results);

    server.setJsonReply(QStringLiteral("SearchNewsByKeyword"), QJsonObject{ { "errorcode", 1 } });
    NetworkManagerTestDoor::get(NetworkManager::urlForAction(QStringLiteral("SearchNewsByKeyword")), {}, [](const ApiReply&) {});
    ASSERT_TRUE(waitForLoginScreen());
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(frame->tabs()));
    // The window holds only the login stack, so the results stack was dismissed and not left
    // beneath it.
    EXPECT_EQ(frame->window()->presentedViewControllers(), QList<ViewController*>{ frame->presentedLoginStack() });
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return presented.isNull(); }));
}

// A login under way when its new session expires (its details asked for it): the login screen it
// runs in stays, for the user to try again there, and nothing else is shown over it.
TEST_F(SessionExpiryTest, TheLoginScreenOfALoginUnderWayStays)
{
    LoginInfo::exitLogin();
    ASSERT_TRUE(LoginPresenter::presentLoginScreen());
    ViewController* login = frame->presentedLoginStack();
    // The login screen is already up when logIn sets the new session, as a login still in progress
    // would.
    logIn(QStringLiteral("S-NEXT"), QStringLiteral("u2"));

    server.setJsonReply(QStringLiteral("QueryPointTaskList"), QJsonObject{ { "errorcode", 1 } });
    (void)NetworkManager::getRequestScoreForTaskWithSe(LoginInfo::sharedInstance().session(), [](const ApiReply&) {}, {});
    // Waits for the expiry to end the new session.
    ASSERT_TRUE(waitUntil([] { return !LoginInfo::isLogin(); }));
    ASSERT_TRUE(waitForQueuedCalls());
    // The login stack that was already up is still the only presented controller, and the notice
    // still appears.
    EXPECT_EQ(frame->window()->presentedViewControllers(), QList<ViewController*>{ login });
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
}

namespace {

// What happens between a first expiry, told, and a second expired reply.
enum class Since { Nothing, LoginBegun, LoginScreenClosed, AnotherLogin };

struct SecondExpiryRow
{
    const char* name;
    Since since;
    // The second expiry is told (请重新登录 a second time, the login screen up again).
    bool told;
};

class SecondExpiryTest : public SessionExpiryTest, public ::testing::WithParamInterface<SecondExpiryRow>
{
protected:
    void expire(const QString& session)
    {
        // Each call scripts the read to answer errorcode 1 and asks it with the given token, with
        // no failure handler.
        server.setJsonReply(QStringLiteral("QueryPointTaskList"), QJsonObject{ { "errorcode", 1 } });
        (void)NetworkManager::getRequestScoreForTaskWithSe(session, [](const ApiReply&) {}, {});
    }
    // A request asked without a session, as a screen asks one logged out (the login's own is one).
    void askLoggedOut(int& ended)
    {
        server.setJsonReply(QStringLiteral("QueryMessages"), QJsonObject{ { "errorcode", 1 } });
        // Asked with no token, and the owner counts only its end.
        NetworkManagerTestDoor::get(NetworkManager::urlForAction(QStringLiteral("QueryMessages")), {}, [](const ApiReply&) {},
            RequestFailure::ending([&ended] { ++ended; }));
    }
};

} // namespace

// One notice per expiry: what is asked while the login screen already asks for a login says
// nothing more, until the user begins a login, closes the login screen, or logs in.
TEST_P(SecondExpiryTest, IsToldOnlyOnceSomethingHappenedSinceTheFirst)
{
    const SecondExpiryRow& row = GetParam();
    const NoticeLog notices;
    // The first expiry comes from a read of the session logged in by SetUp.
    expire(LoginInfo::sharedInstance().session());
    ASSERT_TRUE(waitForLoginScreen());
    ASSERT_EQ(notices.texts().count(QStringLiteral("请重新登录")), 1);

    int ended = 0;
    switch (row.since) {
    case Since::Nothing:
        askLoggedOut(ended);
        break;
    case Since::LoginBegun:
        // loginBegins alone, with no change of screen, is enough for the next expiry to be told
        // again.
        LoginInfo::loginBegins();
        askLoggedOut(ended);
        break;
    case Since::LoginScreenClosed:
        frame->tabs()->dismissViewController(false);
        // Waits until the login stack is gone, so the next request is asked with no login screen
        // up.
        ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() == nullptr; }));
        askLoggedOut(ended);
        break;
    case Since::AnotherLogin:
        frame->tabs()->dismissViewController(false);
        logIn(QStringLiteral("S-NEXT"), QStringLiteral("u2"));
        expire(QStringLiteral("S-NEXT"));
        // The read of the new session has no failure handler, so ended is bumped here to satisfy
        // the common wait below.
        ++ended;
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    // On failure the joined notices are printed, to show which ones appeared.
    EXPECT_EQ(notices.texts().count(QStringLiteral("请重新登录")), row.told ? 2 : 1) << notices.texts().join(u',').toStdString();
    EXPECT_FALSE(LoginInfo::isLogin());
    ASSERT_TRUE(waitForLoginScreen());
    // Whatever happened in between, a single login stack ends up as the only presented controller.
    EXPECT_EQ(frame->window()->presentedViewControllers(), QList<ViewController*>{ frame->presentedLoginStack() });
}

INSTANTIATE_TEST_SUITE_P(Since, SecondExpiryTest,
    ::testing::Values(SecondExpiryRow{ "nothing since", Since::Nothing, false },
        SecondExpiryRow{ "a login begun since", Since::LoginBegun, true },
        SecondExpiryRow{ "the login screen closed since", Since::LoginScreenClosed, true },
        SecondExpiryRow{ "another login since", Since::AnotherLogin, true }),
    RowNamed());

namespace {

// A reply of the first session's, held by the server while that session ends and the next user
// logs in, that reports an expired session when it comes.
class ExpiredStragglerTest : public SessionExpiryTest
{
protected:
    static constexpr const char* kFirstSession = "SESSION-TOKEN";
    static constexpr const char* kNextSession = "S-NEXT";

    // An idea sent under the first session: a send runs on after the session it was asked in (a
    // read of that session ends with it), and its reply comes late.
    void sendStraggler(int heldMs)
    {
        // errorcode 1 is held for heldMs milliseconds, long enough for the logout and the next
        // login to finish first.
        server.setReply(QStringLiteral("UserInsertIdea"), ScriptedReply{ .body = R"({"errorcode":1})", .delayMs = heldMs });
        // An expired reply ends what its request began and reports nothing.
        sends.send(
            QStringLiteral("idea"), NetworkManager::getRequestUserInsertIdeaWithSe(QString::fromLatin1(kFirstSession), QStringLiteral("idea")),
            [](const ApiReply&) {},
            RequestFailure(
                [this] {
                    // Recorded at the moment the straggler ends: which session was current, and
                    // whether the login screen was still up.
                    stragglerEnded = true;
                    sessionWhenStragglerCame = LoginInfo::sharedInstance().session();
                    loginShownWhenStragglerCame = frame->presentedLoginStack() != nullptr;
                },
                [this](const HttpError&) { stragglerReported = true; }));
        // Waits until the server holds the request, so the logout that follows comes after the
        // send has started.
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserInsertIdea"), 1));
    }

    // The first session ends (a logout) and the login screen is put up, as the settings do.
    LoginViewController* endFirstSessionAndPresentLogin()
    {
        LoginInfo::exitLogin();
        EXPECT_TRUE(LoginPresenter::presentLoginScreen());
        auto* stack = qobject_cast<NavigationController*>(frame->presentedLoginStack());
        // The login form is the first controller of the presented stack; the result is null if
        // either cast fails, and callers assert on it.
        auto* login = stack ? qobject_cast<LoginViewController*>(stack->viewControllers().value(0)) : nullptr;
        // Once the presentation has slid the stack up into place.
        EXPECT_TRUE(login && waitUntil([login] {
            // A y of at most 20 means the slide-in has brought the view near the top of the
            // window, so the tap lands on the form.
            return login->isViewLoaded() && login->loginView() && login->loginView()->isVisible()
                   && login->view()->mapTo(login->view()->window(), QPoint(0, 0)).y() <= 20;
        }));
        return login;
    }

    void scriptNextLogin(int detailsHeldMs)
    {
        // The login answers with the next session and user 88; the details carry the nickname 阿青
        // and come after detailsHeldMs.
        server.setEnvelope(QStringLiteral("UserLoginByMD5"), 0, QJsonObject{ { "se", kNextSession }, { "userId", 88 } });
        const QJsonObject details{ { "errorcode", 0 },
            { "datastr", QJsonObject{ { "nickName", "阿青" }, { "userId", "88" }, { "attentionStarCount", 1 } } } };
        server.setReply(QStringLiteral("QueryUserInfoDetails"),
            ScriptedReply{ .body = QJsonDocument(details).toJson(QJsonDocument::Compact), .delayMs = detailsHeldMs });
    }

    static void logInAsNext(LoginViewController* login)
    {
        login->loginView()->phoneTF()->setText(QStringLiteral("13800138000"));
        login->loginView()->pswTF()->setText(QStringLiteral("mirelo123"));
        // Submits the phone and password just typed, as a user tap on the button would.
        tapThroughWindow(login->loginView()->okBtn());
    }

    static QByteArray storedSettings()
    {
        UserDefaults::standard().synchronize();
        QFile file(UserDefaults::standard().filePath());
        // An unreadable file gives an empty array, which callers assert against.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool waitForStraggler() const
    {
        return waitUntil([this] { return stragglerEnded; });
    }

    void expectNextUserStaysLoggedIn()
    {
        EXPECT_EQ(LoginInfo::sharedInstance().session(), QString::fromLatin1(kNextSession));
        EXPECT_EQ(LoginInfo::sharedInstance().userID(), QStringLiteral("88"));
        EXPECT_EQ(LoginInfo::sharedInstance().nickName(), QStringLiteral("阿青"));
        EXPECT_EQ(frame->presentedLoginStack(), nullptr);
        EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
    }

    RequestScope requests;
    SingleSend sends{ requests };
    bool stragglerEnded = false;
    bool stragglerReported = false;
    QString sessionWhenStragglerCame;
    bool loginShownWhenStragglerCame = false;
};

} // namespace

TEST_F(ExpiredStragglerTest, AnExpiredReplyOfTheEndedSessionLeavesTheNextLoginAlone)
{
    sendStraggler(8000);
    LoginViewController* login = endFirstSessionAndPresentLogin();
    ASSERT_TRUE(login);
    scriptNextLogin(0);
    logInAsNext(login);
    ASSERT_TRUE(waitUntil([this] { return !frame->presentedLoginStack(); }));
    // The straggler must still be pending here, or the test would not cover a late reply.
    ASSERT_FALSE(stragglerEnded) << "the reply was to come after the next login";
    // A snapshot of the stored settings after the next login, compared byte for byte once the
    // straggler has ended, to show the expiry wrote nothing.
    const QByteArray stored = storedSettings();
    ASSERT_FALSE(stored.isEmpty());

    ASSERT_TRUE(waitForStraggler());
    // The new session was current when the straggler came, and no error was reported to its owner.
    EXPECT_EQ(sessionWhenStragglerCame, QString::fromLatin1(kNextSession));
    EXPECT_FALSE(stragglerReported);
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    expectNextUserStaysLoggedIn();
    EXPECT_EQ(storedSettings(), stored);
}

TEST_F(ExpiredStragglerTest, AnExpiredReplyOfTheEndedSessionBetweenTheLoginAndItsDetailsLetsTheLoginEnd)
{
    sendStraggler(8000);
    LoginViewController* login = endFirstSessionAndPresentLogin();
    ASSERT_TRUE(login);
    // The details come later than the straggler, however fast the login was.
    scriptNextLogin(8000);
    logInAsNext(login);
    ASSERT_TRUE(waitForStraggler());
    // The login's reply was in, its details were not.
    EXPECT_EQ(sessionWhenStragglerCame, QString::fromLatin1(kNextSession));
    // The login screen was still up: the login reply had set the session while its details were
    // held.
    EXPECT_TRUE(loginShownWhenStragglerCame);
    // Exactly one details request was made.
    ASSERT_EQ(server.requestCount(QStringLiteral("QueryUserInfoDetails")), 1);

    ASSERT_TRUE(waitUntil([this] { return !frame->presentedLoginStack(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    expectNextUserStaysLoggedIn();
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("session_key")), QString::fromLatin1(kNextSession));
    // The stored keys hold the new session and user once the details arrive.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("userid_key")), QStringLiteral("88"));
}

// The user has tapped 完成 and the login's reply is not in yet; a reply to a request asked while
// logged out, before the tap, reports an expired session: it speaks of no session the login leaves
// behind, so the login's spinner stays and no notice comes over the form.
TEST_F(ExpiredStragglerTest, AnExpiredReplyAskedLoggedOutLeavesTheLoginUnderWayAlone)
{
    // No straggler send in this test; the request that expires is a read asked after the logout,
    // before the tap.
    LoginViewController* login = endFirstSessionAndPresentLogin();
    ASSERT_TRUE(login);
    ReplyGate askedLoggedOut;
    server.setReply(QStringLiteral("QueryUserQueByActId"), ScriptedReply{ .body = R"({"errorcode":1})", .gate = &askedLoggedOut });
    (void)NetworkManager::getRequestForCommentListWithPage(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("1"),
        [](const ApiReply&) {}, RequestFailure::ending([this] { stragglerEnded = true; }));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryUserQueByActId"), 1));
    scriptNextLogin(0);
    ReplyGate loginAnswer;
    // The login reply is gated, so the expired read can be released while the login is still
    // pending.
    server.setReply(QStringLiteral("UserLoginByMD5"),
        ScriptedReply{ .body = QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", QJsonObject{ { "se", kNextSession }, { "userId", 88 } } } })
                                   .toJson(QJsonDocument::Compact),
            .gate = &loginAnswer });
    const NoticeLog notices;
    logInAsNext(login);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserLoginByMD5"), 1));
    // The login's spinner is up while its reply is held.
    ASSERT_TRUE(spinnerShowing());

    askedLoggedOut.open();
    ASSERT_TRUE(waitForStraggler());
    ASSERT_TRUE(waitForQueuedCalls());
    // The spinner survives the expired read, no notice appears and the login stack remains.
    EXPECT_TRUE(spinnerShowing());
    EXPECT_FALSE(notices.texts().contains(QStringLiteral("请重新登录"))) << notices.texts().join(',').toStdString();
    EXPECT_NE(frame->presentedLoginStack(), nullptr);

    // Releasing the login lets it finish as usual for the next user.
    loginAnswer.open();
    ASSERT_TRUE(waitUntil([this] { return !frame->presentedLoginStack(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    expectNextUserStaysLoggedIn();
}

namespace {

// Which session an expired reply speaks of: the one its request was started in. A request keeps
// the session's generation from its start (for a send, from when SingleSend starts it), so a
// reply that comes after a login or a logout ends nothing, whether the request carried a token
// or none; a reply of the session still current (logged out then and still now included) runs
// the whole sequence.
enum class AskedWhile { LoggedIn, LoggedOut };
enum class Carries { NoSession, TheSessionOfTheAsking };
// SendStartedAfterTheChange builds a send while the old session is current but hands it to
// SingleSend only after the change.
enum class Request { Read, Send, SendStartedAfterTheChange };
enum class Meanwhile { Nothing, AnotherLogin, Logout };

struct AskedInCase
{
    std::string name;
    AskedWhile askedWhile;
    Carries carries;
    Request request;
    Meanwhile meanwhile;
    bool endsTheSession;
    friend void PrintTo(const AskedInCase& c, std::ostream* os) { *os << c.name; }
};

class ExpiryOfWhichSessionTest : public SessionExpiryTest, public ::testing::WithParamInterface<AskedInCase>
{
protected:
    static constexpr const char* kNextSession = "S-NEXT";

    QString action() const
    {
        const bool carries = GetParam().carries == Carries::TheSessionOfTheAsking;
        if (GetParam().request == Request::Read)
            return carries ? QStringLiteral("QueryPointTaskList") : QStringLiteral("QueryUserQueByActId");
        // Reads and sends, each with a token or without one, go to four different actions, so each
        // row scripts its own reply.
        return carries ? QStringLiteral("UserInsertIdea") : QStringLiteral("AddOrCancelCollect");
    }

    RequestFailure failure()
    {
        // Ending and reporting are counted separately, and an expiry must only add to ended.
        return RequestFailure([this] { ++ended; }, [this](const HttpError&) { ++reported; });
    }
    void answered(const ApiReply&) { ++succeeded; }

    void startRead(const QString& session)
    {
        if (GetParam().carries == Carries::TheSessionOfTheAsking)
            (void)NetworkManager::getRequestScoreForTaskWithSe(
                session, [this](const ApiReply& reply) { answered(reply); }, failure());
        else
            (void)NetworkManager::getRequestForCommentListWithPage(
                QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("1"),
                [this](const ApiReply& reply) { answered(reply); }, failure());
    }
    SendRequest makeSend(const QString& session) const
    {
        if (GetParam().carries == Carries::TheSessionOfTheAsking)
            return NetworkManager::getRequestUserInsertIdeaWithSe(session, QStringLiteral("idea"));
        return NetworkManager::getRequestForCollectWithUserID(QStringLiteral("u1"), QStringLiteral("1"), QStringLiteral("T1"));
    }
    void startSend(SendRequest request)
    {
        // send must accept the request; a refusal fails the test.
        ASSERT_TRUE(sends.send(
            QStringLiteral("send"), std::move(request), [this](const ApiReply& reply) { answered(reply); }, failure()));
    }

    void changeTheSession()
    {
        switch (GetParam().meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::AnotherLogin:
            LoginInfo::exitLogin();
            logIn(QString::fromLatin1(kNextSession), QStringLiteral("u2"));
            break;
        case Meanwhile::Logout:
            LoginInfo::exitLogin();
            break;
        }
    }

    ReplyGate gate;
    RequestScope requests;
    SingleSend sends{ requests };
    int ended = 0;
    int reported = 0;
    int succeeded = 0;
};

} // namespace

TEST_P(ExpiryOfWhichSessionTest, OnlyAnExpiryOfTheSessionTheRequestWasStartedInEndsIt)
{
    const AskedInCase& row = GetParam();
    // Logging out first makes the logged-out time the session the request is asked in.
    if (row.askedWhile == AskedWhile::LoggedOut)
        LoginInfo::exitLogin();
    const QString session = LoginInfo::sharedInstance().session();
    server.setReply(action(), ScriptedReply{ .body = R"({"errorcode":1})", .gate = &gate });

    if (row.request == Request::SendStartedAfterTheChange) {
        // The send is built with the old session but started only after the change.
        SendRequest send = makeSend(session);
        changeTheSession();
        startSend(std::move(send));
    } else {
        if (row.request == Request::Read)
            startRead(session);
        else
            startSend(makeSend(session));
        // The change waits until the server has the request, so it falls between the start and the
        // reply.
        ASSERT_TRUE(server.waitForRequests(action(), 1));
        changeTheSession();
    }
    // Recorded after the change, to show that a reply of an older session leaves this one
    // untouched.
    const QString sessionBeforeTheReply = LoginInfo::sharedInstance().session();
    gate.open();

    // The request fails as expired, whichever session it belonged to: its owner ends what it began
    // and reports nothing.
    ASSERT_TRUE(waitUntil([this] { return ended > 0; }));
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(succeeded, 0);
    if (row.endsTheSession) {
        ASSERT_TRUE(waitForLoginScreen());
        EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
        EXPECT_FALSE(LoginInfo::isLogin());
        // The home stack is popped to its root as part of the full expiry.
        EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    } else {
        EXPECT_EQ(LoginInfo::sharedInstance().session(), sessionBeforeTheReply);
        EXPECT_EQ(frame->presentedLoginStack(), nullptr);
        EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
        // Still three controllers, so nothing was popped.
        EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ExpiryOfWhichSessionTest,
    ::testing::Values(
        AskedInCase{ "ASessionlessReadAfterAnotherLogin", AskedWhile::LoggedIn, Carries::NoSession, Request::Read, Meanwhile::AnotherLogin, false },
        AskedInCase{ "AReadWithTheOldSessionAfterAnotherLogin", AskedWhile::LoggedIn, Carries::TheSessionOfTheAsking, Request::Read,
            Meanwhile::AnotherLogin, false },
        AskedInCase{
            "AReadAskedLoggedOutAfterALogin", AskedWhile::LoggedOut, Carries::TheSessionOfTheAsking, Request::Read, Meanwhile::AnotherLogin, false },
        AskedInCase{
            "AReadAskedLoggedOutAndStillLoggedOut", AskedWhile::LoggedOut, Carries::TheSessionOfTheAsking, Request::Read, Meanwhile::Nothing, true },
        AskedInCase{ "ASessionlessReadAskedBeforeALogout", AskedWhile::LoggedIn, Carries::NoSession, Request::Read, Meanwhile::Logout, false },
        AskedInCase{
            "AReadWithTheSessionAskedBeforeALogout", AskedWhile::LoggedIn, Carries::TheSessionOfTheAsking, Request::Read, Meanwhile::Logout, false },
        AskedInCase{ "ASessionlessReadOfTheCurrentSession", AskedWhile::LoggedIn, Carries::NoSession, Request::Read, Meanwhile::Nothing, true },
        AskedInCase{
            "ASessionlessSendStartedBeforeAnotherLogin", AskedWhile::LoggedIn, Carries::NoSession, Request::Send, Meanwhile::AnotherLogin, false },
        AskedInCase{ "ASendWithTheOldSessionAfterAnotherLogin", AskedWhile::LoggedIn, Carries::TheSessionOfTheAsking, Request::Send,
            Meanwhile::AnotherLogin, false },
        AskedInCase{ "ASessionlessSendMadeBeforeALoginAndStartedAfter", AskedWhile::LoggedIn, Carries::NoSession, Request::SendStartedAfterTheChange,
            Meanwhile::AnotherLogin, true },
        AskedInCase{ "ASendWithTheOldSessionMadeBeforeALoginAndStartedAfter", AskedWhile::LoggedIn, Carries::TheSessionOfTheAsking,
            Request::SendStartedAfterTheChange, Meanwhile::AnotherLogin, false },
        AskedInCase{ "ASendOfTheCurrentSession", AskedWhile::LoggedIn, Carries::TheSessionOfTheAsking, Request::Send, Meanwhile::Nothing, true }),
    [](const ::testing::TestParamInfo<AskedInCase>& info) { return info.param.name; });
