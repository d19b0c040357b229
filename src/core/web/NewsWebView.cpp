/*
 * Builds the screen-sized web page body from top to bottom. The status strip sits at y 0 and the
 * progress line at y 20, starting with zero width. The web view fills the space between the
 * progress line and the toolbar, and the toolbar is pinned to the bottom with three image buttons
 * made by one helper. The controller reaches every piece through the header's accessors and grows
 * the progress line's width itself.
 */
#include "core/web/NewsWebView.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"

NewsWebView::NewsWebView(QWidget* parent)
    : NewsWebView(QRectF(), parent)
{
}

// Handing the screen bounds to the View base, not `frame`, is what keeps the body full-screen
// whatever frame the caller passes.
NewsWebView::NewsWebView(const QRectF& frame, QWidget* parent)
    : View(Screen::bounds(), parent)
{
    Q_UNUSED(frame)
    const double width = Screen::width();
    const double height = Screen::height();
    setObjectName(QStringLiteral("newsWebView"));
    setBackgroundColor(Qt::transparent);

    m_statusStrip = new View(QRectF(0, 0, width, kStripHeight), this);
    m_statusStrip->setObjectName(QStringLiteral("webStatusStrip"));
    m_statusStrip->setBackgroundColor(Palette::kWebStatusStrip);

    // Zero width at the start: the line stays invisible until a load animates it wider.
    m_progressView = new View(QRectF(0, kStripHeight, 0, kProgressHeight), this);
    m_progressView->setObjectName(QStringLiteral("webProgressView"));
    m_progressView->setBackgroundColor(Palette::kWebProgress);

    m_toolbar = new View(QRectF(0, height - kToolbarHeight, width, kToolbarHeight), this);
    m_toolbar->setObjectName(QStringLiteral("webToolbar"));
    m_toolbar->setBackgroundColor(Palette::kWebToolbarBackground);
    m_recedeBtn = toolbarButton(QRectF(10, 0, 10.5, kToolbarHeight), QStringLiteral("last_web.png"), QStringLiteral("webRecedeButton"));
    m_forwardBtn = toolbarButton(QRectF(47.5, 0, 10.5, kToolbarHeight), QStringLiteral("newsDetail_arrow.png"), QStringLiteral("webForwardButton"));
    // The close button starts 32 points from the right edge, so its 22.5-point width leaves a
    // 9.5-point margin.
    m_closeBtn = toolbarButton(QRectF(width - 32, 0, 22.5, kToolbarHeight), QStringLiteral("dismiss_btn.png"), QStringLiteral("webCloseButton"));

    const double top = kStripHeight + kProgressHeight;
    // On a 667-point-high screen the page starts at y 23 and is 667 - 49 - 23 = 595 points tall,
    // so it ends exactly where the toolbar begins.
    m_webView = new WebView(QRectF(0, top, width, height - kToolbarHeight - top), this);
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setBackgroundColor(Qt::transparent);
}

Button* NewsWebView::toolbarButton(const QRectF& frame, const QString& imageName, const QString& objectName)
{
    // Buttons are children of the toolbar, so their frames are relative to it and y 0 is the
    // toolbar's top. m_toolbar must already exist when this is called.
    auto* button = new Button(frame, m_toolbar);
    button->setObjectName(objectName);
    button->setBackgroundColor(Qt::transparent);
    button->setImage(ImageLibrary::named(imageName));
    return button;
}
