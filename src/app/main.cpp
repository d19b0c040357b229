// The process entry: the application object, the delegate and its window.
#include <QApplication>

#include "account/AccountScreens.h"
#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/Window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirelo"));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication::setApplicationVersion(QStringLiteral(MIRELO_VERSION));

    registerAccountScreens();

    AppDelegate delegate;
    auto* window = new Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Mirelo"));
    delegate.setWindow(window);

    auto* home = new ViewController;
    home->setObjectName(QStringLiteral("HomeViewController"));
    auto* root = new BaseNavigationController(home, &delegate);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    LoginInfo::isNeedLogin();

    return app.exec();
}
