#include "EngineWebView.h"

#include "GuardedWebPage.h"

#include <QWebEngineHistory>
#include <QWebEngineSettings>

EngineWebView::EngineWebView(QWidget* parent, WebPageObserver* observer)
    : QWebEngineView(parent)
    , m_observer(observer)
{
    auto* page = new GuardedWebPage(observer, this);
    // Behind the page the web view's own background shows, as on the phone.
    page->setBackgroundColor(Qt::transparent);
    // Media plays inside the page, started by the page itself.
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    setPage(page);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_observer->pageLoadStarted(); });
    connect(page, &QWebEnginePage::loadProgress, this, [this](int percent) { m_observer->pageLoadProgress(percent); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_observer->pageLoadFinished(ok); });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { m_observer->pageUrlChanged(url); });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { m_observer->pageTitleChanged(title); });
}

EngineWebView::~EngineWebView()
{
    // The page reports while it is torn down; nobody listens any more.
    if (QWebEnginePage* current = page())
        disconnect(current, nullptr, this, nullptr);
}

void EngineWebView::load(const QUrl& url) { QWebEngineView::load(url); }

void EngineWebView::stop() { QWebEngineView::stop(); }

void EngineWebView::reload() { QWebEngineView::reload(); }

bool EngineWebView::canGoBack() const { return history()->canGoBack(); }

bool EngineWebView::canGoForward() const { return history()->canGoForward(); }

void EngineWebView::goBack() { QWebEngineView::back(); }

void EngineWebView::goForward() { QWebEngineView::forward(); }

QUrl EngineWebView::url() const { return QWebEngineView::url(); }

QString EngineWebView::title() const { return QWebEngineView::title(); }

void EngineWebView::runJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    QPointer<EngineWebView> self(this);
    page()->runJavaScript(script, [self, done = std::move(done)](const QVariant& result) {
        if (self && done)
            done(result);
    });
}
