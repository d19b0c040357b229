#pragma once

#include "platform/ui/View.h"
#include "platform/ui/web/WebEngineBackend.h"

#include <QPointer>
#include <QUrl>

#include <functional>

class QLabel;

// An in-app browser view. It goes only to web addresses (WebAddress): any other address, one
// given to load() or one a page navigates to, is refused (navigationRefused) and never handed to
// another application of the desktop.
//
// The browser engine is loaded on first use (WebEngineLoader), when the first address is loaded.
// Where it cannot be loaded the view shows a plain notice instead of the page, and everything else
// goes on: the navigation operations then do nothing and nothing is reported.
//
// Pages play media inline and are laid out at the view's width.
class WebView : public View, private WebPageObserver
{
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    explicit WebView(const QRectF& frame, QWidget* parent = nullptr);
    ~WebView() override;

    void load(const QUrl& url);
    void stopLoading();
    void reload();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    // The page's address and title (empty before anything loaded).
    QUrl url() const;
    QString title() const;
    bool isLoading() const { return m_loading; }
    // Runs a script in the page; `done` gets the result, unless the view is gone by then.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // False: the page does not scroll itself (a view around it scrolls it); wheel turns over the
    // page go to the views around it. True at first.
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // True: a page wider than the view is zoomed out to the view's width. False at first.
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool fit);
    // The size of the page's contents in points (empty before a page has been laid out).
    QSizeF contentsSize() const;

    // False once loading showed that the engine is missing; the notice then shows.
    bool isEngineAvailable() const { return !m_engineMissing; }
    static QString engineMissingNotice();

Q_SIGNALS:
    void loadStarted();
    void loadProgress(int percent);
    void loadFinished(bool ok);
    void urlChanged(const QUrl& url);
    void titleChanged(const QString& title);
    void navigationRefused(const QUrl& url);
    // How a main-frame load ended, after loadFinished(): finished, failed, or stopped or replaced
    // by a newer navigation (which is no failure). Loads inside frames of the page report nothing.
    void loadEnded(WebLoadResult result);
    // The page's contents changed their size (a late picture, a script, the first layout).
    void contentsSizeChanged(const QSizeF& size);

protected:
    void layoutSubviews() override;

private:
    // Makes the engine's page on first use; false when there is no engine.
    bool ensureBackend();
    void showEngineMissing();

    void pageLoadStarted() override;
    void pageLoadProgress(int percent) override;
    void pageLoadFinished(bool ok) override;
    void pageUrlChanged(const QUrl& url) override;
    void pageTitleChanged(const QString& title) override;
    bool pageShouldNavigate(const QUrl& url, bool mainFrame) override;
    void pageLoadEnded(WebLoadResult result) override;
    void pageContentsSizeChanged(const QSizeF& size) override;

    WebEngineBackend* m_backend = nullptr;
    QPointer<QWidget> m_backendWidget;
    QLabel* m_notice = nullptr;
    bool m_engineMissing = false;
    bool m_loading = false;
    bool m_scrollEnabled = true;
    bool m_scalesPageToFit = false;
};
