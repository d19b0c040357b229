#include "platform/ui/scroll/ReloadCoalescer.h"

#include <QTimer>

#include <utility>

ReloadCoalescer::ReloadCoalescer(QObject* context, std::function<void()> reload)
    : m_context(context)
    , m_reload(std::move(reload))
{
}

void ReloadCoalescer::setNeeded()
{
    m_needed = true;
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The context's timer dies with it, so the call never reaches a destroyed view.
    QTimer::singleShot(0, m_context, [this] {
        m_scheduled = false;
        if (m_needed)
            m_reload();
    });
}
