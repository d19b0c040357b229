/*
 * Builds the full-screen placeholder shown when nothing was loaded, and manages its life for a
 * host screen. Both constructors call build(), which sizes the view to the screen and stacks a
 * picture, a remark and a reload button down its centre line. A tap on the button goes through
 * reloadNetworkBtnClick() to the delegate. setShown() makes the placeholder on its first show and
 * afterwards only hides it, shows it and raises it.
 */
#include "core/chrome/NoNetworkView.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
// The stack from the top: the picture at 55, 120 square, so its bottom is at 175; the remark 10
// below it at 185 and 17 high; the button 58 below that, at 260.
constexpr double kImageTop = 55;
constexpr double kImageSide = 120;
constexpr double kLabelGap = 10;
constexpr double kLabelHeight = 17;
constexpr double kButtonGap = 58;
constexpr double kButtonWidth = 116;
constexpr double kButtonHeight = 46;
} // namespace

NoNetworkView::NoNetworkView(QWidget* parent)
    : View(parent)
{
    build();
}

NoNetworkView::NoNetworkView(const QRectF&, QWidget* parent)
    : View(parent)
{
    build();
}

NoNetworkView* NoNetworkView::noNetwork() { return new NoNetworkView(); }

void NoNetworkView::setShown(QPointer<NoNetworkView>& placeholder, bool shown, QWidget* host, NoNetworkViewDelegate* delegate)
{
    // Hiding never makes a placeholder; a null one stays null.
    if (!shown) {
        if (placeholder)
            placeholder->setHidden(true);
        return;
    }
    if (!placeholder) {
        // With no host nothing is made, so the field stays null and the next show tries again.
        if (!host)
            return;
        placeholder = new NoNetworkView(host);
        placeholder->setObjectName(QStringLiteral("noNetView"));
        placeholder->setDelegate(delegate);
    }
    placeholder->setHidden(false);
    // Raised on every show, so views the screen has added since the placeholder was made stay
    // underneath it.
    placeholder->raise();
}

void NoNetworkView::build()
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, Screen::height()));
    setBackgroundColor(Palette::kGreyPageBackground);

    m_noNetworkImg = new ImageView(QRectF(w / 2 - kImageSide / 2, kImageTop, kImageSide, kImageSide), this);
    m_noNetworkImg->setObjectName(QStringLiteral("noNetworkImg"));
    m_noNetworkImg->setImage(ImageLibrary::named(QStringLiteral("icon_networksucks")));

    m_remindLab = new Label(QRectF(0, m_noNetworkImg->bottom() + kLabelGap, w, kLabelHeight), this);
    m_remindLab->setObjectName(QStringLiteral("remindLab"));
    m_remindLab->setFontSize(Metrics::kNoticeFontSize);
    m_remindLab->setTextColor(Palette::kHintText);
    m_remindLab->setTextAlignment(Qt::AlignCenter);
    m_remindLab->setText(QStringLiteral("未获取到相关数据~"));

    m_reloadBtn = new Button(QRectF(w / 2 - kButtonWidth / 2, m_remindLab->bottom() + kButtonGap, kButtonWidth, kButtonHeight), this);
    m_reloadBtn->setObjectName(QStringLiteral("reloadBtn"));
    m_reloadBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("btn_networksucks")));
    m_reloadBtn->onTouchUpInside([this](Button*) { reloadNetworkBtnClick(); });
}

void NoNetworkView::reloadNetworkBtnClick()
{
    if (NoNetworkViewDelegate* delegate = m_delegate.get())
        delegate->reloadNetworkBtnClick();
}
