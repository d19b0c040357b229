#pragma once

#include <QPointer>
#include <QWebEnginePage>

class WebPageObserver;

// A page that asks its observer before every navigation, so that only the addresses the
// application allows are ever loaded, and nothing is handed to another application: the engine
// passes an unknown scheme to the desktop only after this page has accepted it.
class GuardedWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    GuardedWebPage(WebPageObserver* observer, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // A link meant for a new window opens in this page, as in a phone's in-app browser: the
    // engine gets a stand-in page whose first navigation is carried over here.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    WebPageObserver* m_observer;
    // Set on a stand-in for a new window: the page that takes over its navigation.
    QPointer<QWebEnginePage> m_opener;
};
