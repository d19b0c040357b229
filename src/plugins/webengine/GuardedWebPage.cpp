/*
 * Asks the observer before every navigation. A page made by createWindow does not load anything
 * itself: it hands its first allowed main-frame address to the page that opened it, then deletes
 * itself.
 */
#include "GuardedWebPage.h"

#include "platform/ui/web/WebEngineBackend.h"

GuardedWebPage::GuardedWebPage(WebPageObserver* observer, QObject* parent)
    : QWebEnginePage(parent)
    , m_observer(observer)
{
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    const bool allowed = m_observer && m_observer->pageShouldNavigate(url, isMainFrame);
    // A page without an opener is the page on screen, so the observer's answer alone decides.
    if (!m_opener)
        return allowed;
    // The stand-in never loads anything itself; it lives only to learn the address.
    if (allowed && isMainFrame)
        m_opener->load(url);
    deleteLater();
    return false;
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type)
    auto* standIn = new GuardedWebPage(m_observer, this);
    standIn->m_opener = this;
    return standIn;
}
