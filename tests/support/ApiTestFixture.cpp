/*
 * Starts the scripted server for each API test and tears the shared client back down after it, and
 * builds the application frame that screen tests drive. SetUp points both base addresses at the
 * server and then clears the user defaults and reloads the login state. TearDown puts the shared
 * HTTP client's limits and languages back to their defaults, logs out, and drains events so that
 * one test's replies and deletions do not reach the next. AppFrame owns the delegate and builds
 * its window one of two ways: as a plain tab bar holding two stacks, or through the delegate's own
 * launch. launch returns only after the first frame has come out.
 */
#include "support/ApiTestFixture.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "account/AccountScreens.h"
#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/NetworkManagerTestDoor.h"

void ApiTestFixture::SetUp()
{
    // The server must be listening before its address is read into the environment on the next
    // lines.
    ASSERT_TRUE(server.listen());
    qputenv("MIRELO_API_BASE", server.baseUrl().toUtf8());
    qputenv("MIRELO_MEDIA_BASE", server.mediaBase().toUtf8());
    UserDefaults::standard().clearForTesting();
    LoginInfo::reloadForTesting();
}

void ApiTestFixture::TearDown()
{
    // The HTTP manager is shared across tests, so any limit a test changed would carry over to the
    // next test unless it is restored here.
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    http->setTransferTimeout(HttpSessionManager::kDefaultTransferTimeoutMs);
    http->setMaxReplyBytes(HttpSessionManager::kDefaultMaxReplyBytes);
    http->setLowSpeedLimit(HttpSessionManager::kDefaultLowSpeedBytesPerSecond, HttpSessionManager::kDefaultLowSpeedTimeMs);
    http->setPreferredLanguages({});
    LoginInfo::exitLogin();
    UserDefaults::standard().clearForTesting();
    // Let replies and deferred deletions of this test finish before the next one starts.
    QCoreApplication::processEvents();
    // processEvents alone does not run deleteLater'd objects; sending DeferredDelete explicitly
    // destroys them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ApiTestFixture::waitForIdleNetwork(int timeoutMs)
{
    // A reply is the client's child until it has been delivered and deleted.
    QNetworkAccessManager* network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
    // Answers false if replies are still alive when the timeout runs out.
    return waitUntil([network] { return network->findChildren<QNetworkReply*>().isEmpty(); }, timeoutMs);
}

void ApiTestFixture::logIn(const QString& session, const QString& userID)
{
    LoginInfo::sharedInstance().setSession(session);
    LoginInfo::sharedInstance().setUserID(userID);
}

AppFrame::AppFrame()
    : m_delegate(std::make_unique<AppDelegate>())
{
    registerAccountScreens();
    buildWindow();
}

AppFrame::~AppFrame() { closeWindow(); }

void AppFrame::buildWindow()
{
    // buildWindow creates a window and a tab bar with two navigation stacks, whose roots are named
    // HomeViewController and SearchViewController so tests can find them by object name.
    m_window = new Window;
    m_delegate->setWindow(m_window);
    m_tabs = new TabBarController;
    auto* home = new ViewController;
    home->setObjectName(QStringLiteral("HomeViewController"));
    auto* search = new ViewController;
    search->setObjectName(QStringLiteral("SearchViewController"));
    m_tabs->setViewControllers({ new BaseNavigationController(home), new BaseNavigationController(search) });
    m_window->setRootViewController(m_tabs);
    m_window->makeKeyAndVisible();
}

void AppFrame::closeWindow()
{
    // Both deletes go through QPointer. If deleting the window already destroyed the tabs, the
    // second pointer reads null and that delete does nothing.
    delete m_window.data();
    delete m_tabs.data();
    // Objects scheduled with deleteLater are destroyed before any new window is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TabBarController* AppFrame::launch()
{
    // The frame's own window is closed first, so only the launch's window remains.
    closeWindow();
    // A launch begins before any frame of its own is on screen.
    FirstFrame::resetForTesting();
    m_delegate->didFinishLaunchingWithOptions({});
    m_window = m_delegate->window();
    // qobject_cast yields null if the delegate's root is not a TabBarController.
    m_tabs = qobject_cast<TabBarController*>(m_window->rootViewController());
    // Until the first frame is out, the launch has not asked all it asks as it starts: what it
    // put off to that frame runs before this, put off after it.
    QObject context;
    bool started = false;
    // The callback may run at once if the frame is already shown. context ends the connection when
    // launch returns.
    FirstFrame::atOnceOrWhenShown(&context, [&started] { started = true; });
    // The wait's result is discarded, so launch returns the root even if the first frame never
    // comes out within the patience.
    static_cast<void>(waitUntil([&started] { return started; }));
    return m_tabs;
}

void AppFrame::closeLaunch()
{
    closeWindow();
    buildWindow();
}

// value(index) gives null for an index past the two stacks, so stack answers null instead of
// failing.
BaseNavigationController* AppFrame::stack(int index) const { return qobject_cast<BaseNavigationController*>(m_tabs->viewControllers().value(index)); }

ViewController* AppFrame::presentedLoginStack() const { return LoginPresenter::presentedLoginStack(); }

QStringList AppFrame::toastTexts() const
{
    QStringList texts;
    // Only visible HUDs with a non-empty label count; a bare spinner is not reported as a toast.
    for (ProgressHUD* hud : m_window->findChildren<ProgressHUD*>()) {
        if (hud->isVisible() && !hud->labelText().isEmpty())
            texts << hud->labelText();
    }
    return texts;
}
