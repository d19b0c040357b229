#pragma once

#include "core/web/NewsWebView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class Button;

// The application's in-app browser page, opened with an address (`url`) and a title (`navTitle`,
// kept but shown nowhere: the page has no navigation bar, only its own back, forward and close
// buttons and a progress line). Only web addresses (http, https) are loaded.
class WebViewController : public ViewController
{
    Q_OBJECT
public:
    explicit WebViewController(QObject* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    QString navTitle() const { return m_navTitle; }
    void setNavTitle(const QString& title) { m_navTitle = title; }

    NewsWebView* webBgView() const { return m_webBgView; }

    void recedeBtnClick(Button* button);
    void forwardBtnClick(Button* button);
    void closeBtnClick(Button* button);

    // The progress line follows the page: from nothing towards 80 % over a second while it loads,
    // to the full width when it has loaded, back to nothing when it failed.
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void didFailLoadWithError();

    // Stretches the progress line's animations in time. For tests.
    void setTimeScale(double scale);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_url;
    QString m_navTitle;
    QPointer<NewsWebView> m_webBgView;
    double m_timeScale = 1.0;
};
