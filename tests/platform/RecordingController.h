#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <ostream>

// Lets failed comparisons of texts and text lists print readable values.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A controller of any kind that writes each lifecycle call into a shared log as "name:call", so
// that tests compare the order of calls across several screens.
template<class Base>
class Recording : public Base
{
public:
    template<class... Args>
    Recording(const QString& name, QStringList* log, Args&&... args)
        : Base(std::forward<Args>(args)...)
        , m_log(log)
    {
        this->setObjectName(name);
    }

protected:
    void viewDidLoad() override { record("load"); }
    void viewWillAppear(bool animated) override { record("willAppear"); }
    void viewDidAppear(bool animated) override { record("didAppear"); }
    void viewWillDisappear(bool animated) override { record("willDisappear"); }
    void viewDidDisappear(bool animated) override { record("didDisappear"); }

private:
    void record(const char* call) { m_log->append(this->objectName() + QLatin1Char(':') + QLatin1String(call)); }

    QStringList* m_log;
};

using RecordingViewController = Recording<ViewController>;

// Runs the releases queued with deleteLater, as the run loop does on its next turn.
inline void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline QStringList objectNames(const QList<ViewController*>& controllers)
{
    QStringList names;
    for (const ViewController* controller : controllers)
        names.append(controller->objectName());
    return names;
}

// A window on screen at the default phone size, shown the way the application shows it.
inline std::unique_ptr<Window> shownWindow(ViewController* root)
{
    auto window = std::make_unique<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}
