/*
 * Exercises the stored state of the logged-in user. The tests cover the defaults on a first
 * launch, how login details persist through UserDefaults across a simulated restart, and how
 * missing reply keys and a logout clear stored keys. They also check when setters skip or delay
 * their writes. Each test starts from ApiTestFixture, which supplies logIn, and a restart is
 * simulated by synchronize followed by reloadForTesting on UserDefaults and then on LoginInfo. The
 * last tests cover the single login screen that isNeedLogin presents and the session generation
 * counter, which must never repeat a value.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <utility>

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "support/ApiTestFixture.h"

namespace {

// A full user-details reply that mixes numbers and number-like strings, for example attentionCount
// as a number and attentionedCount as a string, to show both are stored as text.
QJsonObject userDetails()
{
    return QJsonObject{
        { "userId", "u42" },
        { "headImg", "http://img/h.png" },
        { "nickName", "小星" },
        { "attentionCount", 3 },
        { "attentionedCount", "12" },
        { "borth", "1999-01-02" },
        { "commonAddress", "杭州" },
        { "userSetCity", "上海" },
        { "sex", "1" },
        { "userInfoId", "100086" },
        { "phone", "13800138000" },
        { "userAllPoint", "250" },
    };
}

class LoginInfoTest : public ApiTestFixture
{
};

} // namespace

TEST_F(LoginInfoTest, AFirstLaunchHasNobodyLoggedInAndZeroPoints)
{
    const LoginInfo& info = LoginInfo::sharedInstance();
    // Every text field starts empty but not null, so comparisons with "" hold from the first
    // launch.
    for (const QString& field : { info.session(), info.userID(), info.nickName(), info.userPhone(), info.sex(), info.hostcity() }) {
        EXPECT_TRUE(field.isEmpty());
        EXPECT_FALSE(field.isNull());
    }
    // The points alone default to "0" when nothing is stored.
    EXPECT_EQ(info.userAllPoint(), QStringLiteral("0"));
    EXPECT_FALSE(LoginInfo::isLogin());
}

TEST_F(LoginInfoTest, ALoginSurvivesARestartWithEveryField)
{
    logIn(QStringLiteral("tok"), QStringLiteral("u42"));
    LoginInfo::loginSucceed(userDetails());
    EXPECT_EQ(LoginInfo::sharedInstance().session(), QStringLiteral("tok")); // details never touch the token

    // The flush comes before both reloads so the restart reads what was written, and UserDefaults
    // reloads before LoginInfo reads from it.
    UserDefaults::standard().synchronize();
    UserDefaults::reloadForTesting();
    LoginInfo::reloadForTesting();
    const LoginInfo& info = LoginInfo::sharedInstance();
    EXPECT_TRUE(LoginInfo::isLogin());
    EXPECT_EQ(info.session(), QStringLiteral("tok"));
    EXPECT_EQ(info.userID(), QStringLiteral("u42"));
    EXPECT_EQ(info.headImgUrl(), QStringLiteral("http://img/h.png"));
    EXPECT_EQ(info.nickName(), QStringLiteral("小星"));
    // Reply keys are renamed on the way in: attentionCount becomes focusCount, attentionedCount
    // becomes fansCount, borth becomes birthday and commonAddress becomes hostcity.
    EXPECT_EQ(info.focusCount(), QStringLiteral("3"));
    EXPECT_EQ(info.fansCount(), QStringLiteral("12"));
    EXPECT_EQ(info.birthday(), QStringLiteral("1999-01-02"));
    EXPECT_EQ(info.hostcity(), QStringLiteral("杭州"));
    EXPECT_EQ(info.userSetCity(), QStringLiteral("上海"));
    EXPECT_EQ(info.sex(), QStringLiteral("1"));
    EXPECT_EQ(info.userInfoId(), QStringLiteral("100086"));
    EXPECT_EQ(info.userPhone(), QStringLiteral("13800138000"));
    EXPECT_EQ(info.userAllPoint(), QStringLiteral("250"));
}

TEST_F(LoginInfoTest, AMissingOrNullReplyKeyEmptiesItsFieldAndRemovesItsKey)
{
    logIn();
    LoginInfo::loginSucceed(userDetails());
    // The second reply drops phone entirely and sends nickName as null; both must empty the field
    // and delete the stored key instead of keeping the earlier value.
    QJsonObject withoutPhone = userDetails();
    withoutPhone.remove(QStringLiteral("phone"));
    withoutPhone.insert(QStringLiteral("nickName"), QJsonValue::Null);
    LoginInfo::loginSucceed(withoutPhone);
    EXPECT_TRUE(LoginInfo::sharedInstance().userPhone().isEmpty());
    EXPECT_TRUE(LoginInfo::sharedInstance().nickName().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("user_phone_key")));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("nick_name_key")));

    LoginInfo::reloadForTesting();
    // After a restart the deleted phone key reads back as an empty string, not null.
    EXPECT_EQ(LoginInfo::sharedInstance().userPhone(), QStringLiteral(""));
}

TEST_F(LoginInfoTest, ExitLoginEmptiesEverythingAndTheNextLaunchReadsZeroPoints)
{
    logIn();
    LoginInfo::loginSucceed(userDetails());
    LoginInfo::exitLogin();
    const LoginInfo& info = LoginInfo::sharedInstance();
    EXPECT_FALSE(LoginInfo::isLogin());
    // Right after exitLogin the points read empty, while a fresh launch with no stored key reads
    // "0", as the reload at the end shows.
    EXPECT_TRUE(info.userAllPoint().isEmpty());
    EXPECT_TRUE(info.userID().isEmpty());
    EXPECT_TRUE(info.nickName().isEmpty());
    for (const char* key : { "session_key", "userid_key", "nick_name_key", "user_phone_key", "userAllPoint_key" })
        EXPECT_FALSE(UserDefaults::standard().contains(QString::fromLatin1(key))) << key;

    LoginInfo::reloadForTesting();
    EXPECT_EQ(LoginInfo::sharedInstance().userAllPoint(), QStringLiteral("0"));
}

TEST_F(LoginInfoTest, SettingTheValueAlreadyHeldWritesNothing)
{
    logIn(QStringLiteral("tok"));
    // The stored token is changed without going through LoginInfo; setting the token LoginInfo
    // already holds must leave the store alone, so setSession compares with its held value before
    // writing.
    UserDefaults::standard().setString(QStringLiteral("changed elsewhere"), QStringLiteral("session_key"));
    LoginInfo::sharedInstance().setSession(QStringLiteral("tok"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("session_key")), QStringLiteral("changed elsewhere"));
    // A different token is written through at once.
    LoginInfo::sharedInstance().setSession(QStringLiteral("tok2"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("session_key")), QStringLiteral("tok2"));
}

TEST_F(LoginInfoTest, OnlyThreeSettersPersistAtOnce)
{
    LoginInfo& info = LoginInfo::sharedInstance();
    // setUserAllPoint writes immediately and setNickName does not, so only the points key exists
    // afterwards.
    info.setUserAllPoint(QStringLiteral("9"));
    info.setNickName(QStringLiteral("not yet"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("userAllPoint_key")), QStringLiteral("9"));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("nick_name_key")));
}

TEST_F(LoginInfoTest, IsNeedLoginPresentsOneLoginScreenOnlyWhileLoggedOut)
{
    // The frame provides the window and the tab controller that the login stack is presented over.
    AppFrame frame;
    logIn();
    // While logged in, isNeedLogin returns true and presents nothing.
    EXPECT_TRUE(LoginInfo::isNeedLogin());
    EXPECT_EQ(frame.presentedLoginStack(), nullptr);

    LoginInfo::exitLogin();
    // Logged out, it returns false; the second call must not add a second login stack, which the
    // count at the end checks.
    EXPECT_FALSE(LoginInfo::isNeedLogin());
    EXPECT_FALSE(LoginInfo::isNeedLogin());
    auto* login = qobject_cast<BaseNavigationController*>(frame.presentedLoginStack());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isNavigationBarHidden());
    // The stack hides its navigation bar, has the login controller at its root, and is presented
    // by the tab controller.
    EXPECT_EQ(login->viewControllers().first()->objectName(), QStringLiteral("LoginViewController"));
    EXPECT_EQ(login->presentingViewController(), static_cast<ViewController*>(frame.tabs()));
    EXPECT_EQ(frame.window()->presentedViewControllers().size(), 1);
}

TEST_F(LoginInfoTest, TheSessionGenerationMovesOnEveryChangeOfTheSessionAndNeverBack)
{
    // seen starts with the generation before any step. A changing step must give a value never
    // seen before, and any other step must leave the last value, so the counter never returns to
    // an old generation.
    QList<quint64> seen{ LoginInfo::sessionGeneration() };
    // Each step, and whether it changes the current session.
    const QList<std::pair<std::function<void()>, bool>> steps{
        // Logged out already: an expiry still ends what was asked until then.
        { [] { LoginInfo::exitLogin(); }, true },
        // A login asked for: what was asked logged out before it speaks of nobody.
        { [] { LoginInfo::loginBegins(); }, true },
        { [this] { logIn(QStringLiteral("tok"), QStringLiteral("u1")); }, true },
        { [] { LoginInfo::loginSucceed(userDetails()); }, false }, // the details keep the token
        { [] { LoginInfo::sharedInstance().setSession(QStringLiteral("tok")); }, false }, { [] { LoginInfo::exitLogin(); }, true },
        { [this] { logIn(QStringLiteral("tok"), QStringLiteral("u1")); }, true }, // the same token again
        { [] { LoginInfo::sharedInstance().setSession(QStringLiteral("tok2")); }, true },
        { [] { LoginInfo::reloadForTesting(); }, true }, // a launch loads a session of its own
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Each step runs before the generation is read.
        steps[i].first();
        const quint64 now = LoginInfo::sessionGeneration();
        if (steps[i].second) {
            // The new value is checked against every earlier one, not only the last, which is what
            // catches a generation that goes back.
            EXPECT_FALSE(seen.contains(now)) << "step " << i;
            seen << now;
        } else {
            // A step that does not change the session must leave the generation exactly where the
            // last changing step put it.
            EXPECT_EQ(now, seen.last()) << "step " << i;
        }
    }
}
