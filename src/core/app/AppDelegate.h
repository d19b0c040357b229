#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class NavigationController;
class Window;

// The application delegate: it owns the window, keeps the pending push payload and finds the
// navigation stack of the screen the user sees. One per process, made by main().
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application; null before one is made.
    static AppDelegate* shared();

    Window* window() const;
    void setWindow(Window* window);

    QVariantMap pushDic() const;
    void setPushDic(const QVariantMap& payload);

    // The navigation controller of the screen on top: from the window's root, a navigation
    // controller gives way to its visible screen, a tab bar controller to its selected screen and
    // a presenting screen to the one it presents; null when the screen reached has none.
    NavigationController* getTopNavViewController() const;

private:
    QPointer<Window> m_window;
    QVariantMap m_pushDic;
};
