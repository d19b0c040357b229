// Looks at a screen when the API client announces that a session expired, before the application
// ends that session: the screen as its request's failure left it, before the client's sequence
// hides every spinner and returns the stack to its root (which ends any step the screen was in).
#pragma once

#include "core/app/AppDelegate.h"
#include "core/network/ApiEvents.h"
#include "core/network/NetworkManager.h"

#include <QObject>

#include <functional>
#include <utility>

class BeforeTheSessionEnds
{
public:
    BeforeTheSessionEnds(AppDelegate* delegate, std::function<void()> look)
    {
        // Signals reach their receivers in the order they were connected: the delegate's end of the
        // session is connected again behind the look.
        ApiEvents* events = NetworkManager::events();
        QObject::disconnect(events, &ApiEvents::sessionExpired, delegate, &AppDelegate::endExpiredSession);
        QObject::connect(events, &ApiEvents::sessionExpired, &m_probe, std::move(look));
        QObject::connect(events, &ApiEvents::sessionExpired, delegate, &AppDelegate::endExpiredSession);
    }
    BeforeTheSessionEnds(const BeforeTheSessionEnds&) = delete;
    BeforeTheSessionEnds& operator=(const BeforeTheSessionEnds&) = delete;

private:
    QObject m_probe;
};
