#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

// How a main-frame load of the page ended: it finished, it failed (an error page may show), or it
// was stopped or replaced by a newer navigation before it ended (not a failure).
enum class WebLoadResult { Finished, Failed, Stopped };

// The seam between WebView and the browser engine. The engine lives in a plugin that is loaded on
// first use, so that start-up neither maps nor initialises it. Everything here is header-only and
// free of QObject: the plugin includes it without linking the application's libraries, and the
// two sides share nothing but these virtual tables.

// What the engine reports about the page it shows. Implemented by WebView.
class WebPageObserver
{
public:
    virtual ~WebPageObserver() = default;

    virtual void pageLoadStarted() = 0;
    virtual void pageLoadProgress(int percent) = 0;
    virtual void pageLoadFinished(bool ok) = 0;
    virtual void pageUrlChanged(const QUrl& url) = 0;
    virtual void pageTitleChanged(const QString& title) = 0;
    // Asked before the page (or one of its frames) goes to `url`; false refuses the navigation,
    // and a refused address is never handed to another application either.
    virtual bool pageShouldNavigate(const QUrl& url, bool mainFrame) = 0;
    // How a main-frame load ended (after pageLoadFinished); frames inside the page report nothing.
    virtual void pageLoadEnded(WebLoadResult result) { static_cast<void>(result); }
    // The size of the page's contents changed (in the view's points, at the current zoom).
    virtual void pageContentsSizeChanged(const QSizeF& size) { static_cast<void>(size); }
};

// One page shown by the engine: a widget plus the operations WebView forwards to it.
class WebEngineBackend
{
public:
    virtual ~WebEngineBackend() = default;

    // The widget drawing the page; it belongs to the parent it was made with.
    virtual QWidget* widget() = 0;

    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Runs a script in the page; `done` gets its result on the main thread (not after the backend
    // is gone).
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // False: the page does not scroll itself; wheel turns over it go to the views around it.
    virtual void setScrollEnabled(bool enabled) { static_cast<void>(enabled); }
    // True: a page wider than the view is zoomed out until it fits the view's width.
    virtual void setScalesPageToFit(bool fit) { static_cast<void>(fit); }
    virtual QSizeF contentsSize() const { return {}; }
};

// The plugin's entry: makes pages.
class WebEngineFactory
{
public:
    virtual ~WebEngineFactory() = default;

    // A new page widget under `parent`, reporting to `observer`, which outlives it.
    virtual WebEngineBackend* createBackend(QWidget* parent, WebPageObserver* observer) = 0;
};

#define MireloWebEngineFactory_iid "org.mirelo.WebEngineFactory/1.1"
Q_DECLARE_INTERFACE(WebEngineFactory, MireloWebEngineFactory_iid)
