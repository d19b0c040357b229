#include "core/app/AppDelegate.h"

#include <QDebug>
#include <QUuid>

#include "core/app/MyCustomTabBarController.h"
#include "core/app/PushRoute.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/MapManager.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/PushService.h"
#include "platform/services/SessionAnalytics.h"
#include "platform/services/ShareService.h"
#include "platform/services/SystemApplication.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/AlertView.h"

namespace {
QPointer<AppDelegate> g_shared;

const QString kDeviceTokenKey = QStringLiteral("PUSH_DEVICE_TOKEN");
const QString kLongitudeKey = QStringLiteral("LONGITUDE_KEY");
const QString kLatitudeKey = QStringLiteral("LATITUDE_KEY");

QString keychainIdentifier()
{
    return KeychainStore::passwordForService(QString::fromLatin1(AppDelegate::kKeychainService), QString::fromLatin1(AppDelegate::kKeychainAccount))
        .value_or(QString());
}

bool updateAlertShowing()
{
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->tag() == AppDelegate::kUpdateAlertTag)
            return true;
    }
    return false;
}
} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
    g_shared = this;
    connect(NetworkManager::events(), &ApiEvents::sessionExpired, this, &AppDelegate::endExpiredSession);
    // A payment finished in the payment application comes back as its result address, which the
    // phone hands to this application like any other address it is opened with.
    connect(PaymentClient::shared(), &PaymentClient::resultAddressOpened, this, [this](const QUrl& url) { openURL(url); });
}

AppDelegate::~AppDelegate() { delete m_ownedWindow.data(); }

AppDelegate* AppDelegate::shared() { return g_shared; }

Window* AppDelegate::window() const { return m_window; }

void AppDelegate::setWindow(Window* window) { m_window = window; }

QVariantMap AppDelegate::pushDic() const { return m_pushDic; }

void AppDelegate::setPushDic(const QVariantMap& payload) { m_pushDic = payload; }

// ---- Start-up ------------------------------------------------------------------------------

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    auto* window = new Window;
    window->setBackgroundColor(Palette::kPageBackground);
    window->setWindowTitle(QStringLiteral("Mirelo"));
    m_ownedWindow = window;
    setWindow(window);

    UsageAnalytics::shared()->startWithAppkey(AppConfig::usageAnalyticsAppKey(), AppConfig::usageAnalyticsChannel());
    startAnalyticsAndPushWithOptions(launchOptions);
    // The first frame shows the launch advertisement (or the guide) and nothing else, so what the
    // user cannot see yet starts once it is out, in the launch's order.
    FirstFrame::whenShown(this, [this] {
        // Checks the version as it ends, so the version request leaves before the map service starts.
        saveUUIDToKeychain();
        startMapService();
        location();
        registerShareTargets();
        monitorNetworkStatus();
    });

    auto* tabBarController = new MyCustomTabBarController;
    SystemApplication::shared()->setApplicationIconBadgeNumber(0);

    // A push that launched the application waits until the home screen shows with somebody
    // logged in; it is not routed during the launch.
    const QVariant launchPush = launchOptions.value(launchOptionsRemoteNotificationKey());
    if (launchPush.canConvert<QVariantMap>() && !launchPush.toMap().isEmpty()) {
        qInfo() << "launched by a push notice" << launchPush.toMap();
        setPushDic(launchPush.toMap());
    }

    window->setRootViewController(tabBarController);
    window->makeKeyAndVisible();

    ApplicationState* state = ApplicationState::shared();
    connect(state, &ApplicationState::changed, this, &AppDelegate::applicationStateChanged, Qt::UniqueConnection);
    // Started in the background (the usual start on a desktop: the window takes the focus only
    // after the launch), the first activation to come is no return either.
    m_hasBeenActive = state->current() == Qt::ApplicationActive;
    return true;
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // The desktop's nearest thing to the phone's foreground: the application's window is active.
    // The first activation after the launch is no return.
    if (state != Qt::ApplicationActive) {
        m_leftForeground = m_hasBeenActive;
        return;
    }
    m_hasBeenActive = true;
    if (std::exchange(m_leftForeground, false))
        applicationWillEnterForeground();
}

void AppDelegate::applicationWillEnterForeground() { checkNewVersion(); }

void AppDelegate::startAnalyticsAndPushWithOptions(const QVariantMap& launchOptions)
{
    SessionAnalytics* sessions = SessionAnalytics::shared();
    sessions->setAppVersion(AppConfig::shortVersion());
    sessions->startWithAppId(AppConfig::serviceAppKey(), 1, QString());

    PushService* push = PushService::shared();
    connect(push, &PushService::registered, this, &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken, Qt::UniqueConnection);
    connect(push, &PushService::registrationFailed, this, &AppDelegate::didFailToRegisterForRemoteNotificationsWithError, Qt::UniqueConnection);
    push->startWithAppkey(AppConfig::serviceAppKey(), launchOptions);
    push->registerRemoteNotificationAndUserNotificationSettings(PushService::Alert | PushService::Badge | PushService::Sound);
    push->setLogEnabled(true);
}

void AppDelegate::saveUUIDToKeychain()
{
    const QString service = QString::fromLatin1(kKeychainService);
    const QString account = QString::fromLatin1(kKeychainAccount);
    if (keychainIdentifier().isEmpty()) {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!KeychainStore::setPassword(uuid, service, account))
            qWarning() << "the device identifier could not be kept in the keychain";
    }
    checkNewVersion();
}

void AppDelegate::checkNewVersion()
{
    m_requests.keep(NetworkManager::getRequestForCheckAppVersionWithAppVersion(
        QStringLiteral("ios%1").arg(AppConfig::shortVersion()), keychainIdentifier(), m_requests.guard([this](const ApiReply& reply) {
            if (!reply.isSuccess())
                return;
            const QJsonObject version = reply.data().toObject();
            if (JsonText::flag(version, QStringLiteral("isRemind")))
                showUpdateAlert(JsonText::flag(version, QStringLiteral("mustUpgrade")));
        }),
        // Nothing was begun for it: a check that fails asks again at the next start.
        {}));
}

void AppDelegate::showUpdateAlert(bool mustUpgrade)
{
    // One update alert at a time: on a desktop the window can lose and regain the focus many
    // times before the user answers.
    if (updateAlertShowing())
        return;
    auto* alert = new AlertView(
        QString(), QStringLiteral("请更新新版本"), this, mustUpgrade ? QString() : QStringLiteral("取消"), { QStringLiteral("确定") });
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void AppDelegate::startMapService()
{
    if (!m_mapManager)
        m_mapManager = MapManager::create(this);
    if (!m_mapManager->start(AppConfig::mapAccessKey()))
        qWarning() << "manager start failed!";
}

void AppDelegate::location()
{
    if (!m_locService) {
        m_locService = LocationService::create(this);
        m_locService->setDelegate(this);
    }
    m_locService->setDesiredAccuracy(LocationService::kAccuracyBest);
    m_locService->setDistanceFilter(100);
    m_locService->setAllowsBackgroundLocationUpdates(true);
    m_locService->startUserLocationService();
}

void AppDelegate::didUpdateUserLocation(LocationService* service, const LocationCoordinate& coordinate)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString(QString::asprintf("%f", coordinate.longitude), kLongitudeKey);
    defaults.setString(QString::asprintf("%f", coordinate.latitude), kLatitudeKey);
    defaults.synchronize();
    service->stopUserLocationService();
}

void AppDelegate::didFailToLocateUserWithError(LocationService* service, const QString& error)
{
    qWarning() << "location failed:" << error;
    MyTools::showTextHUDInViewBottom(m_window, QStringLiteral("获取位置信息失败，请确认已开启定位服务!"));
    service->stopUserLocationService();
}

void AppDelegate::registerShareTargets()
{
    ShareService* share = ShareService::shared();
    share->setShowsShareResultToast(false);
    share->setAppKey(AppConfig::serviceAppKey());
    share->setQQ(AppConfig::qqAppId(), AppConfig::qqAppKey(), AppConfig::productSite());
    share->setWeChat(AppConfig::weChatAppId(), AppConfig::weChatAppSecret(), AppConfig::productSite());
    share->setWeiboSignOn(AppConfig::weiboAppKey(), AppConfig::weiboAppSecret(), AppConfig::weiboRedirectURL());
}

void AppDelegate::monitorNetworkStatus()
{
    NetworkReachability* reachability = NetworkReachability::sharedManager();
    reachability->setReachabilityStatusChangeBlock([](NetworkReachability::Status status) {
        qInfo() << "network reachability:" << status;
        if (status == NetworkReachability::Status::NotReachable)
            MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("网络开小差了~~~"));
    });
    reachability->startMonitoring();
}

void AppDelegate::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    switch (alertView->tag()) {
    case kUpdateAlertTag:
        if (buttonIndex == alertView->firstOtherButtonIndex())
            SystemApplication::shared()->openURL(QUrl(AppConfig::appStoreReviewURL()));
        break;
    case kPushAlertTag:
        if (buttonIndex == 1)
            handlePush();
        else
            m_pushDic.clear();
        break;
    default:
        break;
    }
}

// ---- Push notices and addresses ------------------------------------------------------------

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    QString text = PushService::tokenDescription(deviceToken);
    text.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    UserDefaults::standard().setString(text, kDeviceTokenKey);
    PushService::shared()->registerDeviceToken(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    qWarning().noquote() << QStringLiteral("application:didFailToRegisterForRemoteNotificationsWithError: %1").arg(error);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload)
{
    // Quoted: the payload's texts are the sender's, written with their control characters escaped.
    qInfo() << "__" << payload;
    setPushDic(payload);
    PushService* push = PushService::shared();
    push->setAutoAlert(false);
    push->didReceiveRemoteNotification(payload);

    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("收到一条消息！"), this, QStringLiteral("取消"), { QStringLiteral("查看") });
    alert->setTag(kPushAlertTag);
    alert->show();
}

void AppDelegate::handlePush()
{
    // Cleared whatever happens next: a push that cannot be opened must not come back.
    const QVariantMap payload = std::exchange(m_pushDic, {});
    if (payload.isEmpty())
        return;
    if (const std::optional<Route> route = PushRoute::fromPayload(payload))
        Router::open(*route, getTopNavViewController());
}

bool AppDelegate::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation)
{
    if (ShareService::shared()->handleOpenURL(url))
        return true;
    if (url.host().compare(QLatin1String("safepay"), Qt::CaseInsensitive) == 0) {
        PaymentClient::shared()->processOrderWithPaymentResult(url, [](const QVariantMap& result) {
            NotificationCenter::defaultCenter()->postNotification(QStringLiteral("PAY_FINISH"), nullptr,
                { { QStringLiteral("responseCode"), result.value(QStringLiteral("resultStatus")).toString() } });
        });
    }
    return true;
}

void AppDelegate::attachApplicationEvents(ApplicationEvents* events)
{
    connect(events, &ApplicationEvents::pushReceived, this, &AppDelegate::didReceiveRemoteNotification, Qt::UniqueConnection);
    connect(events, &ApplicationEvents::urlOpened, this, [this](const QUrl& url) { openURL(url); });
}

void AppDelegate::endExpiredSession()
{
    // One delegate per process; one that is on its way out leaves the work to the current one.
    if (g_shared != this)
        return;
    if (toldAlready())
        return;
    MyTools::dismissHUD();
    MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("请重新登录"));
    LoginInfo::exitLogin();
    closeScreensOfTheSession();
    LoginInfo::isNeedLogin();
    // What the screens asked as they closed (a root asking again as its stack returned to it) was
    // asked in the time this notice speaks for.
    m_expiryToldIn = LoginInfo::sessionGeneration();
}

bool AppDelegate::toldAlready() const
{
    // Nobody has logged in, nor begun a login, since the user was told, and the login screen still
    // asks for one: an expiry now is the one the user has been told of. Its request has ended;
    // nothing more is said or closed. A login the user begins moves the generation on, so that the
    // login screen's own expired reply is told.
    return m_expiryToldIn == LoginInfo::sessionGeneration() && !LoginInfo::isLogin() && LoginPresenter::presentedLoginStack();
}

void AppDelegate::closeScreensOfTheSession()
{
    ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    // What is presented goes first (a form presented from the settings), unless it is the login
    // screen of a login under way, which stays for the user to log in again.
    if (root && !LoginPresenter::presentedLoginStack())
        root->dismissViewController(false);
    // Then every stack of the tabs goes back to its root, the ones out of sight too.
    if (auto* tabs = qobject_cast<TabBarController*>(root)) {
        for (ViewController* tab : tabs->viewControllers()) {
            if (auto* navigation = qobject_cast<NavigationController*>(tab))
                navigation->popToRootViewControllerAnimated(false);
        }
    }
    if (NavigationController* navigation = getTopNavViewController())
        navigation->popToRootViewControllerAnimated(false);
}

NavigationController* AppDelegate::getTopNavViewController() const
{
    if (!m_window)
        return nullptr;
    ViewController* controller = m_window->rootViewController();
    // Bounded: a malformed chain of controllers must not hang the walk.
    for (int step = 0; controller && step < 64; ++step) {
        if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
            ViewController* visible = navigation->visibleViewController();
            if (!visible || visible == controller)
                break;
            controller = visible;
        } else if (auto* tabs = qobject_cast<TabBarController*>(controller)) {
            ViewController* selected = tabs->selectedViewController();
            if (!selected)
                break;
            controller = selected;
        } else if (ViewController* presented = controller->presentedViewController(); presented && presented != controller) {
            controller = presented;
        } else {
            break;
        }
    }
    if (!controller)
        return nullptr;
    if (auto* navigation = qobject_cast<NavigationController*>(controller))
        return navigation;
    return controller->navigationController();
}
