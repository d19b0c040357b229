/*
 * Shows a browser page from the engine plugin inside a view. The first accepted load() creates the
 * backend through WebEngineLoader's factory, and later calls are forwarded to that backend. The
 * backend reports back through the private observer methods, which re-emit each report as a
 * signal. Scroll and fit settings are stored on the view, so a backend created later still gets
 * them. If no engine can be made, a centred notice label takes the page's place for good and the
 * operations do nothing.
 */
#include "platform/ui/web/WebView.h"

#include "platform/net/WebAddress.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/web/WebEngineLoader.h"

#include <QDebug>
#include <QLabel>

WebView::WebView(QWidget* parent)
    : WebView(QRectF(), parent)
{
}

WebView::WebView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
}

WebView::~WebView()
{
    // The page reports to this view until it is gone, so it goes first.
    m_backend = nullptr;
    // QPointer reads null if the widget's parent already destroyed it, and deleting null does
    // nothing.
    delete m_backendWidget.data();
}

void WebView::load(const QUrl& url)
{
    // A refused address returns before ensureBackend, so a refused first load leaves the engine
    // unloaded and shows no notice.
    if (!WebAddress::isWebAddress(url)) {
        // User info and the query are stripped from the logged address, so credentials or tokens
        // in them stay out of the log.
        qWarning() << "WebView: refused to load" << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        Q_EMIT navigationRefused(url);
        return;
    }
    if (ensureBackend())
        m_backend->load(url);
}

void WebView::stopLoading()
{
    if (m_backend)
        m_backend->stop();
}

void WebView::reload()
{
    if (m_backend)
        m_backend->reload();
}

bool WebView::canGoBack() const { return m_backend && m_backend->canGoBack(); }

bool WebView::canGoForward() const { return m_backend && m_backend->canGoForward(); }

void WebView::goBack()
{
    // canGoBack() already checks for a backend, so this call never goes through a null pointer.
    if (canGoBack())
        m_backend->goBack();
}

void WebView::goForward()
{
    if (canGoForward())
        m_backend->goForward();
}

QUrl WebView::url() const { return m_backend ? m_backend->url() : QUrl(); }

QString WebView::title() const { return m_backend ? m_backend->title() : QString(); }

void WebView::runJavaScript(const QString& script, std::function<void(const QVariant&)> done)
{
    if (m_backend)
        m_backend->runJavaScript(script, std::move(done));
}

void WebView::setScrollEnabled(bool enabled)
{
    // The value is stored even without a backend, so ensureBackend can apply it when the page is
    // created.
    m_scrollEnabled = enabled;
    if (m_backend)
        m_backend->setScrollEnabled(enabled);
}

void WebView::setScalesPageToFit(bool fit)
{
    m_scalesPageToFit = fit;
    if (m_backend)
        m_backend->setScalesPageToFit(fit);
}

QSizeF WebView::contentsSize() const { return m_backend ? m_backend->contentsSize() : QSizeF(); }

QString WebView::engineMissingNotice() { return QStringLiteral("网页暂时无法显示"); }

void WebView::layoutSubviews()
{
    if (m_backendWidget)
        m_backendWidget->setGeometry(rect());
    if (m_notice)
        m_notice->setGeometry(rect());
}

bool WebView::ensureBackend()
{
    if (m_backend)
        return true;
    // Once the engine is known to be missing, later loads neither retry the factory nor add a
    // second notice.
    if (m_engineMissing)
        return false;
    WebEngineFactory* factory = WebEngineLoader::factory();
    // The view is both the parent of the page widget and its observer; the destructor deletes that
    // widget before the view goes away.
    m_backend = factory ? factory->createBackend(this, this) : nullptr;
    if (!m_backend) {
        showEngineMissing();
        return false;
    }
    // Settings made before the first load are replayed onto the new backend.
    m_backend->setScrollEnabled(m_scrollEnabled);
    m_backend->setScalesPageToFit(m_scalesPageToFit);
    m_backendWidget = m_backend->widget();
    // Sets the widget to the current size; layoutSubviews keeps it in step after that.
    m_backendWidget->setGeometry(rect());
    m_backendWidget->show();
    return true;
}

void WebView::showEngineMissing()
{
    m_engineMissing = true;
    m_notice = new QLabel(engineMissingNotice(), this);
    m_notice->setObjectName(QStringLiteral("webViewNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::WindowText, SystemColors::kNoticeText);
    m_notice->setPalette(palette);
    m_notice->setGeometry(rect());
    m_notice->show();
}

void WebView::pageLoadStarted()
{
    m_loading = true;
    Q_EMIT loadStarted();
}

void WebView::pageLoadProgress(int percent) { Q_EMIT loadProgress(percent); }

void WebView::pageLoadFinished(bool ok)
{
    m_loading = false;
    Q_EMIT loadFinished(ok);
}

void WebView::pageLoadEnded(WebLoadResult result) { Q_EMIT loadEnded(result); }

void WebView::pageContentsSizeChanged(const QSizeF& size) { Q_EMIT contentsSizeChanged(size); }

void WebView::pageUrlChanged(const QUrl& url) { Q_EMIT urlChanged(url); }

void WebView::pageTitleChanged(const QString& title) { Q_EMIT titleChanged(title); }

bool WebView::pageShouldNavigate(const QUrl& url, bool mainFrame)
{
    if (WebAddress::isWebAddress(url))
        return true;
    // A frame inside the page may start blank; that never leaves the page.
    if (!mainFrame && url.scheme() == QLatin1String("about"))
        return true;
    // Anything else is logged without user info or query, reported through navigationRefused, and
    // refused. This includes about: in the main frame.
    qWarning() << "WebView: refused to go to" << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    Q_EMIT navigationRefused(url);
    return false;
}
