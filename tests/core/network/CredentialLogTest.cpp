// The account's requests with the debug log on, as MIRELO_LOG=debug runs the application: every
// request is written down, and none of the credentials it carries is.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"
#include "support/LogCapture.h"

namespace {

using NM = NetworkManager;
using Send = std::function<void(NetworkManager::SucceedCallback)>;

// One value per kind of credential, each of which the server must receive and the log must not.
const QString kSession = QStringLiteral("SESS-7c1e90");
const QString kPassword = QStringLiteral("PW-typed-5k2");
const QString kNewPassword = QStringLiteral("PW-new-83hq");
const QString kCode = QStringLiteral("481516");
const QString kPlatformId = QStringLiteral("UID-weibo-2342");
const QString kDeviceToken = QStringLiteral("f00dfeed55aa");
const QString kPhone = QStringLiteral("13911112222");

struct AccountAction
{
    const char* action;
    Send send;
};

const AccountAction kActions[] = {
    { "CheckAppVersion", [](auto s) { NM::getRequestForCheckAppVersionWithAppVersion("ios2.0.0", kDeviceToken, s); } },
    { "UserLoginByMD5", [](auto s) { NM::getRequestForLoginWithPhone(kPhone, kPassword, s); } },
    { "UserThirdLogin", [](auto s) { NM::getRequestForThirdLoginWithDeviceToken(kDeviceToken, "iOS", kPlatformId, "1", "N", "H", s); } },
    { "UserRegistByMD5", [](auto s) { NM::getRequestForRegisterWithPhone(kPhone, kPassword, kCode, "N", "iOS", kDeviceToken, "AppStore", "H", s); } },
    { "UserSendCode", [](auto s) { NM::getRequestForCaptchaWithPhone(kPhone, "0", s); } },
    { "QueryUserInfoDetails", [](auto s) { NM::getRequestQueryUserInfoDetailsWithSe(kSession, "u1", "", s); } },
    { "UserUpdateInfo", [](auto s) { NM::postRequestUserUpdateInfoWithhHeadImg("H", kSession, "N", "1", "杭州", "2000-01-01", s); } },
    { "UserPhoneBind", [](auto s) { NM::getRequestUserBindingPhoneWithSe(kSession, kPhone, kPassword, kCode, "2", s); } },
    { "UpdateUserPhone", [](auto s) { NM::getRequestUpdateUserPhoneWithSe(kSession, kPhone, kPassword, kCode, s); } },
    { "UpdateUserPasswordByMD5", [](auto s) { NM::getRequestUpdateUserPasswordWithSe(kSession, kPassword, kNewPassword, s); } },
    { "ResetUserPassword", [](auto s) { NM::getRequestResetUserPasswordWithCode(kCode, kNewPassword, kPhone, s); } },
    { "UserThirdBind", [](auto s) { NM::getRequestUserThirdBindWithSe(kSession, kPlatformId, "1", true, s); } },
    { "UserUnThirdBind", [](auto s) { NM::getRequestUserThirdBindWithSe(kSession, kPlatformId, "1", false, s); } },
    { "UserLoginOut", [](auto s) { NM::getRequestUserLoginOutWithSe(kSession, s); } },
    { "media/upload.do", [](auto s) { NM::uploadRequestForUserHeadWithImg("png", s); } },
};

QString md5Hex(const QString& text) { return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()); }

using CredentialLogTest = ApiTestFixture;

} // namespace

TEST_F(CredentialLogTest, TheAccountsRequestsAreLoggedWithoutTheirCredentials)
{
    UserDefaults::standard().setString(kDeviceToken, QStringLiteral("PUSH_DEVICE_TOKEN"));
    QStringList lines;
    {
        DebugLogOn debug;
        LogCapture capture;
        for (const AccountAction& row : kActions) {
            SCOPED_TRACE(row.action);
            server.setEnvelope(QString::fromLatin1(row.action), 0);
            bool answered = false;
            row.send([&](const ApiReply&) { answered = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        }
        lines = capture.lines();
    }
    const QString log = lines.join(QLatin1Char('\n'));
    for (const AccountAction& row : kActions)
        EXPECT_TRUE(log.contains(QLatin1String(row.action))) << row.action << " is not in the log:\n" << log.toStdString();

    // The server got every credential, so that its absence from the log means something.
    QStringList sent;
    for (const RecordedRequest& request : server.requests())
        sent << request.params.values();
    const QString uploadToken = server.lastRequest(QStringLiteral("media/upload.do")).params.value(QStringLiteral("token"));
    ASSERT_FALSE(uploadToken.isEmpty());
    for (const QString& credential : { kSession, kPassword, kNewPassword, kCode, kPlatformId, kDeviceToken, kPhone })
        EXPECT_TRUE(sent.contains(credential)) << credential.toStdString();

    for (const QString& secret :
        { kSession, kPassword, kNewPassword, md5Hex(kPassword), md5Hex(kNewPassword), kCode, kPlatformId, kDeviceToken, kPhone, uploadToken })
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString() << " in the log:\n" << log.toStdString();
}
