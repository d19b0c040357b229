#pragma once

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include "platform/ui/web/WebEngineBackend.h"

// A page of the browser engine behind the application's WebView.
class EngineWebView : public QWebEngineView, public WebEngineBackend
{
    Q_OBJECT
public:
    EngineWebView(QWidget* parent, WebPageObserver* observer);
    ~EngineWebView() override;

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    QUrl url() const override;
    QString title() const override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;
    void setScrollEnabled(bool enabled) override;
    void setScalesPageToFit(bool fit) override;
    QSizeF contentsSize() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void contentsSizeChanged(const QSizeF& size);
    // Zooms a page wider than the view out until it fits, never in beyond 1; true when the zoom
    // changed.
    bool fitToWidth();
    void watchChildren();

    WebPageObserver* m_observer;
    bool m_scrollEnabled = true;
    bool m_scalesPageToFit = false;
};
