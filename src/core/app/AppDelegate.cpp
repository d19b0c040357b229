#include "core/app/AppDelegate.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {
QPointer<AppDelegate> g_shared;
}

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
    g_shared = this;
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared() { return g_shared; }

Window* AppDelegate::window() const { return m_window; }

void AppDelegate::setWindow(Window* window) { m_window = window; }

QVariantMap AppDelegate::pushDic() const { return m_pushDic; }

void AppDelegate::setPushDic(const QVariantMap& payload) { m_pushDic = payload; }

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
