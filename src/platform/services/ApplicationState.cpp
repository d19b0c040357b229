/*
 * Keeps one application-wide state object, made on first use and parented to the application. It
 * passes the desktop's state changes on through changed() unless a test has pinned a state. While
 * a state is pinned, current() answers with that state instead of the desktop's.
 */
#include "platform/services/ApplicationState.h"

#include <QGuiApplication>
#include <QPointer>

ApplicationState* ApplicationState::shared()
{
    static QPointer<ApplicationState> instance;
    if (!instance)
        instance = new ApplicationState(QCoreApplication::instance());
    return instance;
}

ApplicationState::ApplicationState(QObject* parent)
    : QObject(parent)
{
    // While a state is pinned, the desktop's reports are swallowed, so a test sees only the states
    // it sets itself.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (!m_pinned)
            Q_EMIT changed(state);
    });
}

Qt::ApplicationState ApplicationState::current() const { return m_pinned ? m_pinnedState : QGuiApplication::applicationState(); }

void ApplicationState::setForTesting(Qt::ApplicationState state)
{
    m_pinned = true;
    m_pinnedState = state;
    Q_EMIT changed(state);
}

void ApplicationState::resetForTesting() { m_pinned = false; }
