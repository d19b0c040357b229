#pragma once

#include <QPointer>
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

private:
    WebPageObserver* m_observer;
};
