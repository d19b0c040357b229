/*
 * Drives the application launch through ShellFixture and checks what it starts and in which order.
 * It also covers the version check and its update alert, the device identifier, the one-shot
 * location fix, reachability toasts and a push that launched the app. Progress is read from
 * ServiceLog's timeline and entries, from the fixture's scripted server and its recorded requests,
 * and from the shared HTTP manager's QNetworkReply children for requests still running. Waits go
 * through waitUntil, and the manual clock keeps timed UI still unless a test moves it on.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "ScreenInputs.h"
#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/app/GuideView.h"
#include "core/app/MyCustomTabBarController.h"
#include "core/config/AppConfig.h"
#include "core/network/NetworkManager.h"
#include "support/NetworkManagerTestDoor.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/LocationService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/AlertView.h"
#include "support/ManualClock.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

namespace {

// The launch on manual time: toasts, the advertisement's countdown and animations stand still
// unless a test moves the clock on; replies and the platform's own start-up work keep real time.
class LaunchTest : public ShellFixture
{
protected:
    ManualClock clock;
};

// Builds the datastr body of a version answer, which the tests hand to the server wrapped in an
// envelope with an error code.
QJsonObject versionReply(bool isRemind, bool mustUpgrade) { return { { "isRemind", isRemind }, { "mustUpgrade", mustUpgrade } }; }

// Whether a version check has been asked and not yet answered. A check is asked within the call
// that makes it, so this tells at once whether a step checked the version.
bool versionRequestInFlight()
{
    // Running replies are found among the network access manager's children, so a finished reply
    // that has not yet been deleted does not count.
    const auto replies = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>();
    return std::any_of(replies.cbegin(), replies.cend(),
        [](QNetworkReply* reply) { return reply->isRunning() && reply->url().path().contains(QLatin1String("/CheckAppVersion/")); });
}

bool waitForVersionAnswer()
{
    // Returns true once no version request is running, which covers an answer and a failure alike.
    return waitUntil([] { return !versionRequestInFlight(); });
}

// Runs the event loop until the work put off to the first frame (the reachability monitor's
// first report among it) has run.
bool waitForFirstFrameWork()
{
    // Used as the context of the callback below, and it lives only for this call, as does the
    // captured flag.
    QObject context;
    bool ran = false;
    FirstFrame::whenShown(&context, [&ran] { ran = true; });
    return waitUntil([&ran] { return ran; });
}

QStringList* g_logLines = nullptr;

// Collects messages of every type, not only warnings, because a secret must appear in no log line
// of any level.
void collectLogLine(QtMsgType, const QMessageLogContext&, const QString& line)
{
    if (g_logLines)
        g_logLines->append(line);
}

} // namespace

TEST_F(LaunchTest, StartsTheServicesInOrderWithTheVersionRequestOutBeforeTheMap)
{
    server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, versionReply(false, false));
    // Snapshot taken inside the map start event. It records whether the version request was
    // already running, whether the first frame was shown, and whether the tab bar had any view
    // controllers.
    struct AtMapStart
    {
        bool versionOut = false;
        bool frameOut = false;
        bool tabsBuilt = true;
    };
    std::optional<AtMapStart> atMapStart;
    QObject watcher;
    QObject::connect(ServiceLog::shared(), &ServiceLog::appended, &watcher, [&](const ServiceEvent& event) {
        // Only the map start event is recorded, and every other ServiceLog append returns early.
        if (event.service != QLatin1String("map") || event.event != QLatin1String("start"))
            return;
        auto* root = qobject_cast<TabBarController*>(delegate()->window()->rootViewController());
        // root is null when the window's root is not a TabBarController, and in that case the tabs
        // count as not built.
        atMapStart = AtMapStart{ versionRequestInFlight(), FirstFrame::isShown(), root && !root->viewControllers().isEmpty() };
    });

    launch();
    // The push service hands its device token over on a loop turn of its own, whenever that comes.
    const auto launchSteps = [] {
        QStringList steps = ServiceLog::shared()->timeline();
        // The device-token step is dropped wherever it lands, so the fixed lists below can be
        // compared by position.
        steps.removeAll(QStringLiteral("push:device-token"));
        return steps;
    };

    // Before the first frame: what the user sees at once, and the services that report the launch.
    const QStringList beforeTheFrame = {
        "usage-analytics:start",
        "session-analytics:start",
        "push:start",
        "push:register",
        "push:log",
        "system:badge",
    };
    // Checked as soon as launch() returns, before any wait, so only the steps run before the first
    // frame can be present.
    EXPECT_EQ(launchSteps(), beforeTheFrame);
    EXPECT_FALSE(versionRequestInFlight());
    EXPECT_FALSE(KeychainStore::passwordForService(QString::fromLatin1(AppDelegate::kKeychainService),
        QString::fromLatin1(AppDelegate::kKeychainAccount))
                     .has_value())
        << "the keychain was read and written before the first frame";

    // Once it is out, in the launch's order, the tabs last.
    const QStringList afterTheFrame = {
        "map:start",
        "location:start",
        "share:result-toast",
        "share:app-key",
        "share:register",
        "share:register",
        "share:register",
    };
    // Waits for at least six plus seven steps, thirteen in all, then compares the seven after the
    // first six; any later steps are ignored.
    ASSERT_TRUE(waitUntil([&] { return launchSteps().size() >= beforeTheFrame.size() + afterTheFrame.size(); }));
    EXPECT_EQ(launchSteps().mid(beforeTheFrame.size(), afterTheFrame.size()), afterTheFrame);
    ASSERT_TRUE(atMapStart.has_value());
    EXPECT_TRUE(atMapStart->versionOut);
    EXPECT_TRUE(atMapStart->frameOut);
    // At map start the version request is already out and the frame shown, yet the tab bar holds
    // no view controllers.
    EXPECT_FALSE(atMapStart->tabsBuilt);
    EXPECT_TRUE(KeychainStore::passwordForService(QString::fromLatin1(AppDelegate::kKeychainService),
        QString::fromLatin1(AppDelegate::kKeychainAccount))
                    .has_value());

    const QList<ServiceEvent> usage = ServiceLog::shared()->entries(QStringLiteral("usage-analytics"));
    ASSERT_FALSE(usage.isEmpty());
    // The first entry of each analytics service carries the options it was started with.
    EXPECT_EQ(usage.first().details.value("channel"), QStringLiteral("AppStore"));
    const QList<ServiceEvent> sessions = ServiceLog::shared()->entries(QStringLiteral("session-analytics"));
    EXPECT_EQ(sessions.first().details.value("appVersion"), AppConfig::shortVersion());
    EXPECT_EQ(sessions.first().details.value("reportPolicy"), 1);
    // Index 1 of the push entries is its register step, coming after push:start, and it carries
    // the requested notification types.
    EXPECT_EQ(ServiceLog::shared()->entries(QStringLiteral("push")).at(1).details.value("types"), QStringList({ "alert", "badge", "sound" }));

    Window* window = delegate()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_NE(qobject_cast<MyCustomTabBarController*>(window->rootViewController()), nullptr);
    // A plain launch leaves no push payload pending.
    EXPECT_TRUE(delegate()->pushDic().isEmpty());
    // The request may still be in flight, so this waits until the server has recorded one.
    EXPECT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 1));
}

TEST_F(LaunchTest, NoSecretReachesALogLine)
{
    // The share keys and secrets come from the environment, so known values can be searched for in
    // the log afterwards.
    setEnv("MIRELO_QQ_APP_KEY", "qqQceL8i7K8v3O0d");
    setEnv("MIRELO_WECHAT_APP_SECRET", "feedc0de0000111122223333deadbeef");
    setEnv("MIRELO_WEIBO_APP_SECRET", "01cb1dd7e59870bb6f678658917089aa");
    const QStringList secrets = { "qqQceL8i7K8v3O0d", "feedc0de0000111122223333deadbeef", "01cb1dd7e59870bb6f678658917089aa" };

    QStringList lines;
    g_logLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(collectLogLine);
    launch();
    // What the launch logs later: the version answer, the location fix, the first reachability.
    const bool settled = server.waitForRequests(QStringLiteral("CheckAppVersion"), 1) && waitForVersionAnswer()
                         && waitUntil([&] { return delegate()->locService() && !delegate()->locService()->isRunning(); }) && waitForFirstFrameWork();
    // The handler is put back only once the version answer, the location result and the
    // first-frame work have all settled, so the log lines they raise are captured.
    qInstallMessageHandler(previous);
    g_logLines = nullptr;
    ASSERT_TRUE(settled);

    // ServiceLog details are turned into text through QDebug and searched as well, since they are
    // a second place where the set-up could show a key.
    for (const ServiceEvent& entry : ServiceLog::shared()->entries())
        lines << QDebug::toString(entry.details);
    // Guards against a vacuous pass: the share set-up's app id must appear somewhere, proving the
    // set-up was logged at all.
    ASSERT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.contains(AppConfig::weChatAppId()); }))
        << "the share set-up was not logged at all";
    for (const QString& secret : secrets) {
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

TEST_F(LaunchTest, TheUpdateAlertOffersCancelUnlessTheUpgradeIsMandatoryAndConfirmOpensTheReviewPage)
{
    struct Case
    {
        const char* name;
        QJsonObject datastr;
        QStringList buttons;
    };
    // Each case pairs a datastr with the button titles expected in order. A mandatory upgrade
    // leaves only the confirm button, at index 0. Flags given as the texts "1" and "0" are read
    // the same as booleans.
    const Case cases[] = {
        { "reminder", versionReply(true, false), { "取消", "确定" } },
        { "mandatory upgrade", versionReply(true, true), { "确定" } },
        { "flags as texts", { { "isRemind", "1" }, { "mustUpgrade", "0" } }, { "取消", "确定" } },
    };
    for (const Case& c : cases) {
        // Every button of every case is tapped in a launch of its own, so the three cases give two
        // plus one plus two, five launches in all.
        for (int tapped = 0; tapped < c.buttons.size(); ++tapped) {
            SCOPED_TRACE(std::string(c.name) + " tapping " + c.buttons.at(tapped).toStdString());
            // Cleared so that only an open-url event from this tap can make openedReview true.
            ServiceLog::shared()->clear();
            server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, c.datastr);
            launch();
            AlertView* alert = waitForAlert(AppDelegate::kUpdateAlertTag);
            ASSERT_NE(alert, nullptr);
            EXPECT_TRUE(alert->title().isEmpty());
            EXPECT_EQ(alert->message(), QStringLiteral("请更新新版本"));
            ASSERT_EQ(alert->numberOfButtons(), c.buttons.size());
            for (int i = 0; i < c.buttons.size(); ++i)
                EXPECT_EQ(alert->buttonTitleAtIndex(i), c.buttons.at(i));

            QTest::mouseClick(alert->buttonAtIndex(tapped), Qt::LeftButton);
            // Only the confirm title may open the review page, and any other tap must open
            // nothing.
            const bool confirmed = c.buttons.at(tapped) == QStringLiteral("确定");
            const QList<ServiceEvent> opened = ServiceLog::shared()->entries(QStringLiteral("system"));
            const bool openedReview = std::any_of(opened.cbegin(), opened.cend(), [](const ServiceEvent& event) {
                return event.event == QLatin1String("open-url") && event.details.value("url") == AppConfig::appStoreReviewURL();
            });
            EXPECT_EQ(openedReview, confirmed);
            // Either button dismisses the alert.
            EXPECT_TRUE(alertsWithTag(AppDelegate::kUpdateAlertTag).isEmpty());
            closeAlerts();
        }
    }
}

TEST_F(LaunchTest, NoUpdateAlertWithoutAReminderOrWithAFailedReply)
{
    struct Case
    {
        const char* name;
        ScriptedReply reply;
    };
    // Builds a raw reply body with the errorcode and datastr fields, for cases setEnvelope cannot
    // express, such as a missing datastr or one that is not an object.
    const auto envelope = [](int errorcode, const QJsonValue& datastr) {
        return QJsonDocument(QJsonObject{ { "errorcode", errorcode }, { "datastr", datastr } }).toJson();
    };
    // isRemind false suppresses the alert even when mustUpgrade is true. The other cases fail at
    // the error code, the shape of datastr, the HTTP status or the connection itself.
    const Case cases[] = {
        { "isRemind false", { envelope(0, versionReply(false, true)) } },
        { "errorcode 2", { envelope(2, versionReply(true, false)) } },
        { "no datastr", { QByteArray(R"({"errorcode":0})") } },
        { "datastr an array", { envelope(0, QJsonArray{ 1, 2 }) } },
        { "status 500", { envelope(0, versionReply(true, false)), "text/html", 500 } },
        { "dropped connection", { {}, "text/html", 200, 0, ScriptedReply::Drop::BeforeReply } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.setReply(QStringLiteral("CheckAppVersion"), c.reply);
        launch();
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 1));
        // Waiting for the network to go idle makes sure the reply was handled before the test
        // looks for the alert.
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_TRUE(alertsWithTag(AppDelegate::kUpdateAlertTag).isEmpty());
    }
}

TEST_F(LaunchTest, TheVersionIsCheckedAgainOnEveryReturnToTheForeground)
{
    ApplicationState* state = ApplicationState::shared();
    // The state is set to active before launch, so the launch's own check counts as the first of
    // the five expected at the end.
    state->setForTesting(Qt::ApplicationActive);
    server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, versionReply(true, true));
    launch();
    AlertView* first = waitForAlert(AppDelegate::kUpdateAlertTag);
    ASSERT_NE(first, nullptr);
    // Index 0 is the only button when the upgrade is mandatory.
    QTest::mouseClick(first->buttonAtIndex(0), Qt::LeftButton);
    ASSERT_TRUE(waitForVersionAnswer());

    // Becoming active once more without having left is no return.
    state->setForTesting(Qt::ApplicationActive);
    EXPECT_FALSE(versionRequestInFlight());

    for (int round = 2; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // A return is inactive followed by active, and only the active half sends the check.
        // Because the request is made within that call, the in-flight check right after it shows
        // the result at once.
        state->setForTesting(Qt::ApplicationInactive);
        EXPECT_FALSE(versionRequestInFlight()) << "leaving checks nothing";
        state->setForTesting(Qt::ApplicationActive);
        EXPECT_TRUE(versionRequestInFlight());
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), round));
        AlertView* again = waitForAlert(AppDelegate::kUpdateAlertTag);
        ASSERT_NE(again, nullptr);
        QTest::mouseClick(again->buttonAtIndex(0), Qt::LeftButton);
        ASSERT_TRUE(waitForVersionAnswer());
    }

    // An alert left unanswered is not stacked upon by the next return.
    for (int round = 4; round <= 5; ++round) {
        SCOPED_TRACE(round);
        state->setForTesting(Qt::ApplicationInactive);
        // The request is sent and answered, but the alert still open from the round before means
        // the answer adds no second alert.
        state->setForTesting(Qt::ApplicationActive);
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), round));
        ASSERT_TRUE(waitForVersionAnswer());
        ASSERT_NE(waitForAlert(AppDelegate::kUpdateAlertTag), nullptr);
        EXPECT_EQ(alertsWithTag(AppDelegate::kUpdateAlertTag).size(), 1);
    }
    // The count is one check at launch plus four returns.
    EXPECT_EQ(server.requestCount(QStringLiteral("CheckAppVersion")), 5);
}

TEST_F(LaunchTest, AnApplicationStartedInTheBackgroundChecksOnceUntilItLeavesAndReturns)
{
    ApplicationState* state = ApplicationState::shared();
    // Being inactive at launch stands for an application started in the background, and the launch
    // still checks once.
    state->setForTesting(Qt::ApplicationInactive);
    server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, versionReply(false, false));
    launch();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 1));
    ASSERT_TRUE(waitForVersionAnswer());

    // The desktop may report other states before the window first takes the focus.
    state->setForTesting(Qt::ApplicationHidden);
    state->setForTesting(Qt::ApplicationInactive);
    EXPECT_FALSE(versionRequestInFlight());
    state->setForTesting(Qt::ApplicationActive);
    EXPECT_FALSE(versionRequestInFlight()) << "the first activation is no return";

    state->setForTesting(Qt::ApplicationInactive);
    EXPECT_FALSE(versionRequestInFlight());
    state->setForTesting(Qt::ApplicationActive);
    EXPECT_TRUE(versionRequestInFlight()) << "a return checks again";
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 2));
    ASSERT_TRUE(waitForVersionAnswer());
    // The count is one check at launch and one for the single real return; the first activation
    // added none.
    EXPECT_EQ(server.requestCount(QStringLiteral("CheckAppVersion")), 2);
}

TEST_F(LaunchTest, TheDeviceIdentifierIsMadeOnceAndSentWithEveryVersionCheck)
{
    server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, versionReply(false, false));
    launch();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 1));
    const RecordedRequest first = server.lastRequest(QStringLiteral("CheckAppVersion"));
    const QString identifier = first.params.value(QStringLiteral("device_Token"));
    // The identifier is uppercase hex in 8-4-4-4-12 groups: 32 hex digits plus four hyphens, 36
    // characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(identifier).hasMatch())
        << identifier.toStdString();
    // The version parameter is the short version prefixed with the platform tag; for example, a
    // short version of 2.1 would be sent as "ios2.1".
    EXPECT_EQ(first.params.value(QStringLiteral("appVersion")), QStringLiteral("ios") + AppConfig::shortVersion());
    // The identifier is the one held in the keychain item, which is what later launches reuse.
    EXPECT_EQ(KeychainStore::passwordForService(QStringLiteral("com.mova.mirelo"), QStringLiteral("MireloUUID")), identifier);

    // A full end of the launch followed by a relaunch must send the same identifier again.
    endLaunch();
    launch();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 2));
    EXPECT_EQ(server.lastRequest(QStringLiteral("CheckAppVersion")).params.value(QStringLiteral("device_Token")), identifier);

    // Only a keychain without the item gets a new one.
    KeychainStore::deletePassword(QStringLiteral("com.mova.mirelo"), QStringLiteral("MireloUUID"));
    launch();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("CheckAppVersion"), 3));
    const QString renewed = server.lastRequest(QStringLiteral("CheckAppVersion")).params.value(QStringLiteral("device_Token"));
    // With the item deleted, a new identifier of the same 36-character form is made.
    EXPECT_NE(renewed, identifier);
    EXPECT_EQ(renewed.size(), 36);
}

TEST_F(LaunchTest, OneLocationFixIsStoredOrAFailureToastKeepsTheEarlierCoordinate)
{
    const QString failure = QStringLiteral("获取位置信息失败，请确认已开启定位服务!");
    struct Case
    {
        const char* name;
        QByteArray location;
        QByteArray fail;
        std::optional<QPair<QString, QString>> earlier; // longitude, latitude
        std::optional<QPair<QString, QString>> stored;
        bool toast;
    };
    const QPair<QString, QString> earlier{ "116.000000", "39.500000" };
    // MIRELO_LOCATION reads latitude first and longitude second, so "31.230416,121.473701" stores
    // longitude 121.473701. Stored values carry six decimals, so -33.8688 becomes "-33.868800",
    // and a space after the comma is accepted. Refused access or an unparsable pair leaves the
    // earlier values, or none at all, and shows the toast.
    const Case cases[] = {
        { "a fix", "31.230416,121.473701", {}, std::nullopt, QPair<QString, QString>{ "121.473701", "31.230416" }, false },
        { "a fix replaces the earlier one", "-33.8688, 151.2093", {}, earlier, QPair<QString, QString>{ "151.209300", "-33.868800" }, false },
        { "access refused", {}, "1", earlier, earlier, true },
        { "access refused on a first launch", {}, "1", std::nullopt, std::nullopt, true },
        { "no position to be had", "north,east", {}, earlier, earlier, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set on every case, empty where unused, so a failure set by one case
        // cannot carry into the next.
        setEnv("MIRELO_LOCATION", c.location);
        setEnv("MIRELO_LOCATION_FAIL", c.fail);
        UserDefaults& defaults = UserDefaults::standard();
        defaults.removeObject(QStringLiteral("LONGITUDE_KEY"));
        defaults.removeObject(QStringLiteral("LATITUDE_KEY"));
        if (c.earlier) {
            defaults.setString(c.earlier->first, QStringLiteral("LONGITUDE_KEY"));
            defaults.setString(c.earlier->second, QStringLiteral("LATITUDE_KEY"));
        }

        launch();
        // The location service stops after its single fix or failure, and the test relies on that
        // stop to know the outcome has been stored.
        ASSERT_TRUE(waitUntil([&] { return delegate()->locService() && !delegate()->locService()->isRunning(); }));
        if (c.stored) {
            EXPECT_EQ(defaults.stringForKey(QStringLiteral("LONGITUDE_KEY")), c.stored->first);
            EXPECT_EQ(defaults.stringForKey(QStringLiteral("LATITUDE_KEY")), c.stored->second);
        } else {
            EXPECT_FALSE(defaults.contains(QStringLiteral("LONGITUDE_KEY")));
            EXPECT_FALSE(defaults.contains(QStringLiteral("LATITUDE_KEY")));
        }
        const QList<ProgressHUD*> huds = delegate()->window()->findChildren<ProgressHUD*>();
        const bool toastAtBottom = std::any_of(huds.cbegin(), huds.cend(),
            [&](ProgressHUD* hud) { return hud->labelText() == failure && hud->position() == ProgressHUD::Position::Bottom && hud->isVisible(); });
        EXPECT_EQ(toastAtBottom, c.toast);
    }
}

TEST_F(LaunchTest, TheMapServiceFailingToStartDoesNotStopTheLaunch)
{
    // Makes the map service report a failed start.
    setEnv("MIRELO_MAP_START_FAIL", "1");
    launch();
    ASSERT_TRUE(waitForFirstFrameWork());
    ASSERT_NE(delegate()->mapManager(), nullptr);
    EXPECT_FALSE(delegate()->mapManager()->isStarted());
    const QStringList timeline = ServiceLog::shared()->timeline();
    // Even with the failure, location:start must directly follow map:start.
    EXPECT_EQ(timeline.mid(timeline.indexOf(QStringLiteral("map:start")), 2), QStringList({ "map:start", "location:start" }));
    EXPECT_TRUE(delegate()->window()->isVisible());
}

TEST_F(LaunchTest, AnUnreachableNetworkShowsAToastOnTheMainWindowAtEveryReport)
{
    launch();
    // Whatever the system's own monitor reports first, it has reported after this.
    ASSERT_TRUE(waitForFirstFrameWork());
    NetworkReachability* reachability = NetworkReachability::sharedManager();
    ASSERT_TRUE(reachability->isMonitoring());
    struct Step
    {
        NetworkReachability::Status status;
        int toasts;
    };
    // Only NotReachable adds a toast; reachable and unknown reports add none. Each repeated
    // NotReachable adds one more, so the counts run 1, 1, 1, 1, 2, 3.
    const Step steps[] = {
        { NetworkReachability::Status::NotReachable, 1 },
        { NetworkReachability::Status::ReachableViaWiFi, 1 },
        { NetworkReachability::Status::ReachableViaWWAN, 1 },
        { NetworkReachability::Status::Unknown, 1 },
        { NetworkReachability::Status::NotReachable, 2 },
        { NetworkReachability::Status::NotReachable, 3 },
    };
    // Toasts already on the window, such as one from the system monitor's first report, are taken
    // as the baseline.
    const int before = int(toastTexts(delegate()->window()).count(QStringLiteral("网络开小差了~~~")));
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.status));
        reachability->reportStatus(step.status);
        EXPECT_EQ(toastTexts(delegate()->window()).count(QStringLiteral("网络开小差了~~~")) - before, step.toasts);
    }
}

TEST_F(LaunchTest, APushThatLaunchedTheApplicationWaitsForTheHomeScreenWithSomebodyLoggedIn)
{
    server.setEnvelope(QStringLiteral("CheckAppVersion"), 0, versionReply(false, false));
    // A later run: the login screen comes over everything at once.
    UserDefaults::standard().setBool(true, GuideView::firstRunFlagKey());
    const QVariantMap payload = pushPayload({ { "type", 2 }, { "content", "n-77" } });
    // The payload is passed as the remote-notification launch option, which the delegate keeps as
    // its pending push.
    launch({ { AppDelegate::launchOptionsRemoteNotificationKey(), payload } });

    auto* tabs = qobject_cast<MyCustomTabBarController*>(delegate()->window()->rootViewController());
    ASSERT_NE(tabs, nullptr);
    // The push is held, not routed, because neither the tabs nor a login exist yet.
    EXPECT_EQ(delegate()->pushDic(), payload);
    // The tabs come once the first frame, the advertisement alone, is out.
    ASSERT_TRUE(waitUntil([&] { return !tabs->viewControllers().isEmpty(); }));
    auto* home = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([] { return LoginPresenter::presentedLoginStack() != nullptr; }));
    // With the login screen up, the home stack still holds only its root.
    EXPECT_EQ(home->viewControllers().size(), 1);

    logIn();
    ViewController* login = LoginPresenter::presentedLoginStack();
    // Dismissing the login screen is what lets the home screen open the pending news push, after
    // which the push is cleared.
    login->dismissViewController(false);
    ASSERT_TRUE(waitUntil([&] { return home->viewControllers().size() == 2; }));
    ViewController* news = home->topViewController();
    EXPECT_STREQ(news->metaObject()->className(), "NewsDetailViewController");
    EXPECT_EQ(screenInputs(news), (QVariantMap{ { "newsID", "n-77" } }));
    EXPECT_TRUE(delegate()->pushDic().isEmpty());
}
