/*
 * Drives the in-app browser page. On load it places a NewsWebView over the controller's view,
 * wires the web view's load signals to the progress-line handlers and the three toolbar buttons to
 * back, forward and pop, then loads the stored address. Appearing hides the navigation bar and
 * disappearing shows it again. The body is held through a QPointer, so the handlers that touch it
 * check it first and do nothing once it is gone.
 */
#include "core/web/WebViewController.h"

#include "core/style/Palette.h"
#include "core/web/NewsWebView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"

#include <cmath>

WebViewController::WebViewController(QObject* parent)
    : ViewController(parent)
{
}

// Zero, negative, NaN or infinite scales fall back to 1.0, so 0 gives 1.0, while 0.5 halves both
// animation durations.
void WebViewController::setTimeScale(double scale) { m_timeScale = std::isfinite(scale) && scale > 0 ? scale : 1.0; }

void WebViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Palette::kWebPageBackground);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // The body is parented to view(). m_url must be set before the view loads, because it is read
    // only once, at the end of this method.
    m_webBgView = new NewsWebView(view());
    WebView* web = m_webBgView->webView();
    connect(web, &WebView::loadStarted, this, &WebViewController::webViewDidStartLoad);
    // loadFinished carries a success flag, which is split here between the finish and failure
    // handlers.
    connect(web, &WebView::loadFinished, this, [this](bool ok) {
        if (ok)
            webViewDidFinishLoad();
        else
            didFailLoadWithError();
    });
    m_webBgView->recedeBtn()->onTouchUpInside([this](Button* button) { recedeBtnClick(button); });
    m_webBgView->forwardBtn()->onTouchUpInside([this](Button* button) { forwardBtnClick(button); });
    m_webBgView->closeBtn()->onTouchUpInside([this](Button* button) { closeBtnClick(button); });

    // An empty or malformed address (or one that is no web address) loads nothing: the page
    // stays blank.
    web->load(QUrl(m_url));
}

void WebViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Hidden while the page shows and restored in viewWillDisappear, so the screen below gets its
    // bar back.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void WebViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void WebViewController::recedeBtnClick(Button* button)
{
    Q_UNUSED(button)
    if (m_webBgView)
        m_webBgView->webView()->goBack();
}

void WebViewController::forwardBtnClick(Button* button)
{
    Q_UNUSED(button)
    if (m_webBgView)
        m_webBgView->webView()->goForward();
}

void WebViewController::closeBtnClick(Button* button)
{
    // Without a navigation controller the close button does nothing.
    Q_UNUSED(button)
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void WebViewController::webViewDidStartLoad()
{
    if (!m_webBgView)
        return;
    View* line = m_webBgView->progressView();
    // Reset to zero first, so every load, including one started before the previous one finished,
    // grows from the left edge.
    line->setWidth(0);
    const double target = 0.8 * Screen::width();
    // At scale 1 the line grows to 80% of the screen over one second; on a 375-point screen that
    // is 300 points.
    Animation::animate(m_timeScale * 1.0, [line, target] { line->setWidth(target); });
}

void WebViewController::webViewDidFinishLoad()
{
    if (!m_webBgView)
        return;
    View* line = m_webBgView->progressView();
    const double target = Screen::width();
    // The last stretch to the full screen width takes a tenth of the first animation's time: 0.1 s
    // at scale 1.
    Animation::animate(m_timeScale * 0.1, [line, target] { line->setWidth(target); });
}

void WebViewController::didFailLoadWithError()
{
    // Collapsed at once, without animation.
    if (m_webBgView)
        m_webBgView->progressView()->setWidth(0);
}
