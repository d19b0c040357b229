#pragma once

#include "platform/ui/View.h"

class Button;
class WebView;

// The body of the in-app web page, always as large as the screen: a coloured strip behind the
// status bar, the progress line under it, the page, and a toolbar with back, forward and close
// along the bottom.
class NewsWebView : public View
{
    Q_OBJECT
public:
    explicit NewsWebView(QWidget* parent = nullptr);
    // The frame is ignored: the view takes the screen's size.
    explicit NewsWebView(const QRectF& frame, QWidget* parent = nullptr);

    static constexpr double kStripHeight = 20;
    static constexpr double kProgressHeight = 3;
    static constexpr double kToolbarHeight = 49;

    WebView* webView() const { return m_webView; }
    View* progressView() const { return m_progressView; }
    View* statusStrip() const { return m_statusStrip; }
    View* toolbar() const { return m_toolbar; }
    Button* recedeBtn() const { return m_recedeBtn; }
    Button* forwardBtn() const { return m_forwardBtn; }
    Button* closeBtn() const { return m_closeBtn; }

private:
    Button* toolbarButton(const QRectF& frame, const QString& imageName, const QString& objectName);

    View* m_statusStrip = nullptr;
    View* m_progressView = nullptr;
    View* m_toolbar = nullptr;
    WebView* m_webView = nullptr;
    Button* m_recedeBtn = nullptr;
    Button* m_forwardBtn = nullptr;
    Button* m_closeBtn = nullptr;
};
