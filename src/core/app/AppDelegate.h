#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <optional>

#include "core/network/RequestScope.h"
#include "platform/services/LocationService.h"
#include "platform/services/MapManager.h"
#include "platform/ui/dialogs/AlertViewDelegate.h"

class ApplicationEvents;
class NavigationController;
class Window;

// The application delegate: it brings the application up (the window, the outside services, the
// device identifier, the version check, one location fix, reachability and the root tab bar),
// keeps the pending push payload and routes it, finds the navigation stack of the screen the user
// sees, and turns addresses the application is opened with into share answers and payment
// results. One per process, made by main().
class AppDelegate : public QObject, public AlertViewDelegate, public LocationServiceDelegate
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application; null before one is made.
    static AppDelegate* shared();

    // The launch option holding the payload of a push notice that launched the application.
    static QString launchOptionsRemoteNotificationKey() { return QStringLiteral("remoteNotification"); }
    static constexpr int kUpdateAlertTag = 101;
    static constexpr int kPushAlertTag = 102;
    static constexpr const char* kKeychainService = "com.mova.mirelo";
    static constexpr const char* kKeychainAccount = "MireloUUID";

    Window* window() const;
    void setWindow(Window* window);

    QVariantMap pushDic() const;
    void setPushDic(const QVariantMap& payload);

    // ---- Start-up ------------------------------------------------------------------------
    // The launch sequence: window, usage analytics, session analytics and push notices, the root
    // tab bar, the badge, the pending push from the launch options; then the window shows. Once
    // its first frame is out (the launch advertisement or the guide, which covers everything
    // else): device identifier and version check, map service, one location fix, share targets,
    // reachability, then the tabs themselves.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    // The application came back after it had left the foreground: the version is checked again.
    void applicationWillEnterForeground();

    void startAnalyticsAndPushWithOptions(const QVariantMap& launchOptions);
    // Makes the device identifier once (a UUID in the keychain), then checks the version.
    void saveUUIDToKeychain();
    // Asks the server whether a newer version exists; an update alert (tag 101) when it says so.
    void checkNewVersion();
    void startMapService();
    // One location fix, stored as "%f" texts under "LONGITUDE_KEY" and "LATITUDE_KEY".
    void location();
    void registerShareTargets();
    void monitorNetworkStatus();

    LocationService* locService() const { return m_locService; }
    MapManager* mapManager() const { return m_mapManager; }

    // ---- Push notices and addresses ------------------------------------------------------
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    // A push arrived while the application runs: it becomes the pending push and an alert
    // (tag 102) asks whether to view it.
    void didReceiveRemoteNotification(const QVariantMap& payload);
    // Opens the screen the pending push names on the top navigation stack, then clears it.
    void handlePush();
    // An address the application is opened with: the share service's answers first, then
    // payment results (host "safepay"), which are posted as "PAY_FINISH". Always true.
    bool openURL(const QUrl& url, const QString& sourceApplication = {}, const QVariant& annotation = {});
    // Lets the channel of the outside world deliver pushes and addresses to this delegate.
    void attachApplicationEvents(ApplicationEvents* events);

    // The navigation controller of the screen on top: from the window's root, a navigation
    // controller gives way to its visible screen, a tab bar controller to its selected screen and
    // a presenting screen to the one it presents; null when the screen reached has none.
    NavigationController* getTopNavViewController() const;

    // The API client found the session expired: the loading HUD goes, "请重新登录" shows, the
    // session is cleared, every screen of the session goes (what is presented is dismissed, each
    // navigation stack returns to its root) and the login screen is presented, in this order.
    // One notice per expiry: an expiry reported of what was asked since, while nobody has logged
    // in or begun a login and the login screen shows, says and closes nothing.
    void endExpiredSession();

    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    void didUpdateUserLocation(LocationService* service, const LocationCoordinate& coordinate) override;
    void didFailToLocateUserWithError(LocationService* service, const QString& error) override;

private:
    void showUpdateAlert(bool mustUpgrade);
    void closeScreensOfTheSession();
    bool toldAlready() const;
    void applicationStateChanged(Qt::ApplicationState state);

    QPointer<Window> m_window;
    // The window made by the launch, released with the delegate.
    QPointer<Window> m_ownedWindow;
    QVariantMap m_pushDic;
    QPointer<LocationService> m_locService;
    QPointer<MapManager> m_mapManager;
    // Whether the application has been active since launch, and has left the foreground since.
    bool m_hasBeenActive = false;
    bool m_leftForeground = false;
    RequestScope m_requests;
    // The session generation the last expiry left, once the user was told of it.
    std::optional<quint64> m_expiryToldIn;
};
