#include "EngineWebView.h"

#include "GuardedWebPage.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

#include <algorithm>
#include <cmath>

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
    connect(page, &QWebEnginePage::loadingChanged, this, &EngineWebView::loadingChanged);
    connect(page, &QWebEnginePage::contentsSizeChanged, this, &EngineWebView::contentsSizeChanged);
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

void EngineWebView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // A page that does not scroll shows no scroll bars either (they would narrow its layout).
    page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, enabled);
    watchChildren();
}

void EngineWebView::setScalesPageToFit(bool fit)
{
    m_scalesPageToFit = fit;
    fitToWidth();
}

QSizeF EngineWebView::contentsSize() const { return page()->contentsSize(); }

void EngineWebView::loadingChanged(const QWebEngineLoadingInfo& info)
{
    // ERR_ABORTED: the load gave way to a newer navigation or was stopped; not a failure.
    constexpr int kAborted = -3;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_observer->pageLoadEnded(WebLoadResult::Finished);
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_observer->pageLoadEnded(WebLoadResult::Stopped);
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_observer->pageLoadEnded(info.errorCode() == kAborted ? WebLoadResult::Stopped : WebLoadResult::Failed);
        return;
    }
}

void EngineWebView::contentsSizeChanged(const QSizeF& size)
{
    // A page zoomed out to fit reports its new size once more.
    if (m_scalesPageToFit && size.width() > width() + 1 && fitToWidth())
        return;
    m_observer->pageContentsSizeChanged(size);
}

bool EngineWebView::fitToWidth()
{
    if (!m_scalesPageToFit || width() <= 0)
        return false;
    const double zoom = zoomFactor();
    const double naturalWidth = page()->contentsSize().width() / zoom;
    if (naturalWidth <= 0)
        return false;
    // The engine accepts zoom factors from 0.25 up.
    const double fitted = std::clamp(double(width()) / naturalWidth, 0.25, 1.0);
    if (std::abs(fitted - zoom) <= 0.001)
        return false;
    setZoomFactor(fitted);
    return true;
}

void EngineWebView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    fitToWidth();
}

void EngineWebView::childEvent(QChildEvent* event)
{
    QWebEngineView::childEvent(event);
    // The engine draws into a child widget of its own, made once the page first shows.
    if (event->added())
        watchChildren();
}

void EngineWebView::watchChildren()
{
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }
}

bool EngineWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_scrollEnabled && event->type() == QEvent::Wheel) {
        // The page does not scroll: the turn goes to the views around the page, as if the page
        // were not there.
        if (QWidget* outer = parentWidget())
            QCoreApplication::sendEvent(outer, event);
        return true;
    }
    return QWebEngineView::eventFilter(watched, event);
}
