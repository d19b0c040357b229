/*
 * Checks how the push device token travels from the push service's registration into user defaults
 * and then out with the phone login, and what is kept when registration fails. Each test scripts
 * the local push service's registration result and starts analytics and push on a fresh
 * AppDelegate. It then waits for the stored key, sends a login through SingleSend and reads the
 * parameter that the fixture's server recorded. Warnings and debug log lines are captured so the
 * tests can check what was logged about the token.
 */
#include <QTest>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/PushService.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

namespace {

using DeviceTokenTest = ShellFixture;

// Points at the list the current test collects into. It is null outside the capture window, so a
// message arriving after the test is dropped instead of being written through a dead pointer.
QStringList* g_warnings = nullptr;

void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& line)
{
    if (g_warnings && type == QtWarningMsg)
        g_warnings->append(line);
}

// The static_cast holds only while the shared push service is a LocalPushService, whose scripting
// calls these tests rely on.
LocalPushService* localPush() { return static_cast<LocalPushService*>(PushService::shared()); }

// A phone login, which carries the stored device token.
void sendLogin(SingleSend& sends)
{
    sends.send(QStringLiteral("login"), NetworkManager::getRequestForLoginWithPhone(QStringLiteral("13800138000"), QStringLiteral("secret1")), {});
}

} // namespace

TEST_F(DeviceTokenTest, TheTokenIsStoredAsTheBareHexOfItsDescriptionAndSentWithTheLogin)
{
    struct Case
    {
        const char* name;
        QByteArray token;
        QString description;
        QString stored;
    };
    // The description groups the bytes in fours, separated by spaces, inside angle brackets, and
    // the stored form drops both. The five-byte case therefore reads "<deadbeef 01>" and is stored
    // as "deadbeef01".
    const Case cases[] = {
        { "five bytes", QByteArray::fromHex("deadbeef01"), "<deadbeef 01>", "deadbeef01" },
        { "thirty-two bytes", QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"),
            "<00112233 44556677 8899aabb ccddeeff 00112233 44556677 8899aabb ccddeeff>",
            "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the key first makes the wait below see this case's token land, not the one left
        // by the previous case.
        UserDefaults::standard().removeObject(QStringLiteral("PUSH_DEVICE_TOKEN"));
        server.clearRequests();
        EXPECT_EQ(PushService::tokenDescription(c.token), c.description);
        localPush()->scriptRegistration(c.token);
        AppDelegate delegate;
        delegate.startAnalyticsAndPushWithOptions({});

        ASSERT_TRUE(waitUntil([] { return UserDefaults::standard().contains(QStringLiteral("PUSH_DEVICE_TOKEN")); }));
        EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN")), c.stored);
        EXPECT_EQ(localPush()->deviceToken(), c.token);

        RequestScope requests;
        SingleSend sends(requests);
        sendLogin(sends);
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserLoginByMD5"), 1));
        EXPECT_EQ(server.lastRequest(QStringLiteral("UserLoginByMD5")).params.value(QStringLiteral("deviceToken")), c.stored);
    }
}

TEST_F(DeviceTokenTest, AFailedRegistrationIsLoggedAndKeepsTheEarlierToken)
{
    UserDefaults::standard().setString(QStringLiteral("0a0b0c0d"), QStringLiteral("PUSH_DEVICE_TOKEN"));
    localPush()->scriptRegistrationFailure(QStringLiteral("no connection to the push service"));
    QStringList warnings;
    g_warnings = &warnings;
    // The delegate lives in the inner block, so a warning raised while it is destroyed is still
    // collected before the previous handler is put back.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    {
        AppDelegate delegate;
        delegate.startAnalyticsAndPushWithOptions({});
        EXPECT_TRUE(waitUntil([&] { return !warnings.isEmpty(); }));
    }
    qInstallMessageHandler(previous);
    g_warnings = nullptr;

    EXPECT_TRUE(warnings.contains(QStringLiteral("application:didFailToRegisterForRemoteNotificationsWithError: no connection to the push service")));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN")), QStringLiteral("0a0b0c0d"));
    // The stored value stays untouched, while the service itself holds no token after the failure.
    EXPECT_TRUE(localPush()->deviceToken().isEmpty());
}

// With the debug log on, the push service's diary and the login's request line name the token
// neither as the hex the login sends nor as the phone's description.
TEST_F(DeviceTokenTest, TheDebugLogNeverNamesTheToken)
{
    const QByteArray token = QByteArray::fromHex("c0ffee0ddba11f00");
    localPush()->scriptRegistration(token);
    QStringList lines;
    {
        DebugLogOn debug;
        LogCapture capture;
        AppDelegate delegate;
        delegate.startAnalyticsAndPushWithOptions({});
        ASSERT_TRUE(waitUntil([] { return UserDefaults::standard().contains(QStringLiteral("PUSH_DEVICE_TOKEN")); }));
        RequestScope requests;
        SingleSend sends(requests);
        sendLogin(sends);
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserLoginByMD5"), 1));
        ASSERT_TRUE(waitForIdleNetwork());
        lines = capture.lines();
    }
    const QString log = lines.join(QLatin1Char('\n'));
    // Both names must appear, so an empty capture cannot pass the absence checks below.
    EXPECT_TRUE(log.contains(QStringLiteral("device-token"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("UserLoginByMD5"))) << log.toStdString();
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserLoginByMD5")).params.value(QStringLiteral("deviceToken")), QStringLiteral("c0ffee0ddba11f00"));
    // The test searches for both the bare hex that the login sends and the form grouped by four
    // bytes that the description uses.
    for (const QString& form : { QStringLiteral("c0ffee0ddba11f00"), QStringLiteral("c0ffee0d dba11f00") })
        EXPECT_FALSE(log.contains(form)) << form.toStdString() << " in the log:\n" << log.toStdString();
}
