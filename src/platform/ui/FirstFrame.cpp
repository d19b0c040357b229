#include "platform/ui/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
// However the first frame is held up (a window that never gets on screen), the work waits no
// longer than this.
constexpr int kLongestWaitMs = 1000;
} // namespace

FirstFrame::FirstFrame(QObject* parent)
    : QObject(parent)
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(kLongestWaitMs);
    connect(m_deadline, &QTimer::timeout, this, &FirstFrame::runPending);
}

QPointer<FirstFrame>& FirstFrame::slot()
{
    static QPointer<FirstFrame> watcher;
    return watcher;
}

FirstFrame* FirstFrame::instance()
{
    // Belongs to the application object, so that a later application (in tests) gets a new one.
    QPointer<FirstFrame>& watcher = slot();
    if (!watcher && QCoreApplication::instance())
        watcher = new FirstFrame(QCoreApplication::instance());
    return watcher;
}

void FirstFrame::resetForTesting() { delete slot().data(); }

bool FirstFrame::isShown()
{
    FirstFrame* watcher = instance();
    return watcher && watcher->m_shown;
}

void FirstFrame::whenShown(QObject* context, std::function<void()> work)
{
    if (!work)
        return;
    FirstFrame* watcher = instance();
    if (!watcher) {
        // No application, hence no run loop and no window: nothing to wait for.
        work();
        return;
    }
    QObject* owner = context ? context : watcher;
    if (watcher->m_shown) {
        QTimer::singleShot(0, owner, std::move(work));
        return;
    }
    watcher->m_pending.append({ owner, std::move(work) });
    watcher->watch();
}

void FirstFrame::atOnceOrWhenShown(QObject* context, std::function<void()> work)
{
    if (work && isShown())
        work();
    else
        whenShown(context, std::move(work));
}

void FirstFrame::watch()
{
    if (m_watching)
        return;
    m_watching = true;
    QCoreApplication::instance()->installEventFilter(this);
    // Looked at from the run loop: the window is usually shown after the work was put off.
    QTimer::singleShot(0, this, &FirstFrame::runIfNoWindowComes);
    m_deadline->start();
}

void FirstFrame::runIfNoWindowComes()
{
    if (!m_watching)
        return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // A window on screen already (shown before anyone waited) will not be exposed again.
    if (std::any_of(windows.cbegin(), windows.cend(), [](QWindow* window) { return window->isExposed(); })) {
        m_shown = true;
        runPending();
        return;
    }
    const bool windowComing = std::any_of(windows.cbegin(), windows.cend(), [](QWindow* window) { return window->isVisible(); });
    if (!windowComing)
        runPending();
}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A window put on screen paints and hands its frame to the display while it handles this
    // event: once the run loop is back, the frame is out.
    if (event->type() == QEvent::Expose && !m_shown) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->isExposed()) {
            m_shown = true;
            QTimer::singleShot(0, this, &FirstFrame::runPending);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstFrame::runPending()
{
    if (m_watching) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_watching = false;
    }
    m_deadline->stop();
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& item : pending) {
        if (item.context)
            item.work();
    }
}
