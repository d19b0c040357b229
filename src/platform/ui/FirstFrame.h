#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

// Work that the start of the application can do without, put off until the application's first
// frame is on screen, so that the window shows sooner. Loading the system's network monitor, for
// one, takes longer than building and drawing the whole first screen.
//
// The work runs on the main thread, from the run loop, once a window of the application has been
// put on screen and painted for the first time; right away (from the run loop) when that has
// happened already or when no window is on its way to the screen; at the latest after a second.
// Work whose context is gone by then is dropped.
class FirstFrame : public QObject
{
public:
    static void whenShown(QObject* context, std::function<void()> work);
    // The same, but at once when the first frame is out already: for work the launch puts off
    // that later calls want done before they return.
    static void atOnceOrWhenShown(QObject* context, std::function<void()> work);
    // Whether a window of the application has been put on screen.
    static bool isShown();
    // Forgets the first frame and drops the work waiting for it, as a new launch would.
    static void resetForTesting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    explicit FirstFrame(QObject* parent);
    static QPointer<FirstFrame>& slot();
    static FirstFrame* instance();
    void watch();
    void runIfNoWindowComes();
    void runPending();

    QList<Pending> m_pending;
    QTimer* m_deadline = nullptr;
    bool m_shown = false;
    bool m_watching = false;
};
