#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

class AppDelegate;
class BaseNavigationController;

// A test that talks to the scripted server through the application's real API client, from a
// first launch: empty user defaults, nobody logged in, both server addresses on the test server.
class ApiTestFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs a user in the way the login screen does: the token and the user id.
    void logIn(const QString& session = QStringLiteral("SESSION-TOKEN"), const QString& userID = QStringLiteral("u1"));

    // Runs the event loop until every reply the client has received has been delivered and let go:
    // nothing is in flight any more, and no callback is still to come.
    static bool waitForIdleNetwork(int timeoutMs = patienceMs());

    TestServer server;
};

// The application's frame for screen tests: the delegate, the window and a root tab bar with
// two navigation stacks, as the shell builds them.
class AppFrame
{
public:
    AppFrame();
    ~AppFrame();

    AppDelegate* delegate() const { return m_delegate.get(); }
    Window* window() const { return m_window; }
    TabBarController* tabs() const { return m_tabs; }
    BaseNavigationController* stack(int index) const;

    // The navigation stack of the login screen presented over the window, or null.
    ViewController* presentedLoginStack() const;
    // The texts of the toasts showing anywhere in the window.
    QStringList toastTexts() const;

    // Closes the frame's window and launches the application on its delegate as the start-up
    // does (its own window, the root tab bar, the services started once the first frame is out),
    // and waits for that frame: the frame's window and tabs are then the launch's. Answers the
    // root.
    TabBarController* launch();
    // Closes the launched window, and with it the root, and builds the frame's own again.
    void closeLaunch();

private:
    void buildWindow();
    void closeWindow();

    std::unique_ptr<AppDelegate> m_delegate;
    QPointer<Window> m_window;
    QPointer<TabBarController> m_tabs;
};
