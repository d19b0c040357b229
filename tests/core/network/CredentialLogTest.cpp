// The account's requests with the debug log on, as MIRELO_LOG=debug runs the application: every
// request is written down, and none of the credentials it carries is.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"
#include "support/ClientStart.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

namespace {

using NM = NetworkManager;

// One value per kind of credential, each of which the server must receive and the log must not.
const QString kSession = QStringLiteral("SESS-7c1e90");
// The typed password is also checked in MD5 hex form below, so neither its plain nor its hashed
// form may reach the log.
const QString kPassword = QStringLiteral("PW-typed-5k2");
const QString kNewPassword = QStringLiteral("PW-new-83hq");
const QString kCode = QStringLiteral("481516");
const QString kPlatformId = QStringLiteral("UID-weibo-2342");
// Also stored in the user defaults under PUSH_DEVICE_TOKEN before the requests run, so a request
// that reads the token from there carries this value too.
const QString kDeviceToken = QStringLiteral("f00dfeed55aa");
const QString kPhone = QStringLiteral("13911112222");

// One account request: the action name the log must contain and the server is primed with, plus
// how to start the request.
struct AccountAction
{
    const char* action;
    ClientStart start;
};

// UserThirdBind and UserUnThirdBind come from the same call, told apart only by its last argument.
const AccountAction kActions[] = {
    { "CheckAppVersion", reads([](auto s, auto f) { return NM::getRequestForCheckAppVersionWithAppVersion("ios2.0.0", kDeviceToken, s, f); }) },
    { "UserLoginByMD5", sends([] { return NM::getRequestForLoginWithPhone(kPhone, kPassword); }) },
    { "UserThirdLogin", sends([] { return NM::getRequestForThirdLoginWithDeviceToken(kDeviceToken, "iOS", kPlatformId, "1", "N", "H"); }) },
    { "UserRegistByMD5", sends([] { return NM::getRequestForRegisterWithPhone(kPhone, kPassword, kCode, "N", "iOS", kDeviceToken, "AppStore", "H"); }) },
    { "UserSendCode", sends([] { return NM::getRequestForCaptchaWithPhone(kPhone, "0"); }) },
    { "QueryUserInfoDetails", reads([](auto s, auto f) { return NM::getRequestQueryUserInfoDetailsWithSe(kSession, "u1", "", s, f); }) },
    { "UserUpdateInfo", sends([] { return NM::postRequestUserUpdateInfoWithhHeadImg("H", kSession, "N", "1", "杭州", "2000-01-01"); }) },
    { "UserPhoneBind", sends([] { return NM::getRequestUserBindingPhoneWithSe(kSession, kPhone, kPassword, kCode, "2"); }) },
    { "UpdateUserPhone", sends([] { return NM::getRequestUpdateUserPhoneWithSe(kSession, kPhone, kPassword, kCode); }) },
    { "UpdateUserPasswordByMD5", sends([] { return NM::getRequestUpdateUserPasswordWithSe(kSession, kPassword, kNewPassword); }) },
    { "ResetUserPassword", sends([] { return NM::getRequestResetUserPasswordWithCode(kCode, kNewPassword, kPhone); }) },
    { "UserThirdBind", sends([] { return NM::getRequestUserThirdBindWithSe(kSession, kPlatformId, "1", true); }) },
    { "UserUnThirdBind", sends([] { return NM::getRequestUserThirdBindWithSe(kSession, kPlatformId, "1", false); }) },
    { "UserLoginOut", sends([] { return NM::getRequestUserLoginOutWithSe(kSession); }) },
    { "media/upload.do", sends([] { return NM::uploadRequestForUserHeadWithImg("png"); }) },
};

// Lower-case hex of the MD5 of the UTF-8 bytes, as QByteArray::toHex gives it.
QString md5Hex(const QString& text) { return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()); }

using CredentialLogTest = ApiTestFixture;

} // namespace

TEST_F(CredentialLogTest, TheAccountsRequestsAreLoggedWithoutTheirCredentials)
{
    // Seeds the stored device token before any request starts, so it is in place however a request
    // picks it up.
    UserDefaults::standard().setString(kDeviceToken, QStringLiteral("PUSH_DEVICE_TOKEN"));
    QStringList lines;
    {
        // Debug logging and capture last only for this block; the lines are copied out before both
        // end.
        DebugLogOn debug;
        LogCapture capture;
        for (const AccountAction& row : kActions) {
            SCOPED_TRACE(row.action);
            // Each action's answer is set just before its request starts, so every row gets a
            // reply under its own name.
            server.setEnvelope(QString::fromLatin1(row.action), 0);
            bool answered = false;
            // A fresh scope and single-send per row, so one row's request cannot affect the next.
            RequestScope requests;
            SingleSend sends(requests);
            row.start.start(requests, sends, [&](const ApiReply&) { answered = true; });
            // ASSERT ends the whole test if a reply never comes, since a missing request would
            // leave its action out of the log.
            ASSERT_TRUE(waitUntil([&] { return answered; }));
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
    // The upload token is not a constant here; it is read back from what the server got, and an
    // empty one would make the check below prove nothing.
    const QString uploadToken = server.lastRequest(QStringLiteral("media/upload.do")).params.value(QStringLiteral("token"));
    ASSERT_FALSE(uploadToken.isEmpty());
    for (const QString& credential : { kSession, kPassword, kNewPassword, kCode, kPlatformId, kDeviceToken, kPhone })
        EXPECT_TRUE(sent.contains(credential)) << credential.toStdString();

    // Adds the MD5 forms and the upload token to the credentials checked as sent, since those are
    // derived, not typed.
    for (const QString& secret :
        { kSession, kPassword, kNewPassword, md5Hex(kPassword), md5Hex(kNewPassword), kCode, kPlatformId, kDeviceToken, kPhone, uploadToken })
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString() << " in the log:\n" << log.toStdString();
}
