/*
 * Builds the chat input bar and keeps it fitted to its text. The constructor lays out the send
 * button, icon, text area and placeholder in one row across the screen's width. Every textChanged
 * signal of the text area then runs computeChatTextViewHeight, which sizes the text area, grows or
 * shrinks the bar upwards from originalBottom, and keeps the send button on the bar's bottom
 * inset. originalBottom starts at 0, so it must be set before the first change for the bar to stay
 * where it is shown.
 */
#include "live/chat/BarrageToolbar.h"

#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr double kFontSize = 15;
constexpr double kSendWidth = 80;
constexpr double kSendRightMargin = 10;
constexpr double kIconLeft = 10;
constexpr double kIconWidth = 15;
constexpr double kGap = 10;
constexpr double kPlaceholderIndent = 5;

} // namespace

BarrageToolbar::BarrageToolbar(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), kHeight)), parent)
{
    setObjectName(QStringLiteral("barrageToolbar"));
    const double w = Screen::width();
    setBackgroundColor(Palette::kPageBackground);

    auto* line = new View(QRectF(0, 0, w, 0.5), this);
    line->setObjectName(QStringLiteral("topLine"));
    line->setBackgroundColor(Palette::kCommentLine);

    // Right-aligned 10 points from the edge and 7 below the bar's top: on a 375-point screen it
    // spans x 285 to 365.
    m_sendBtn = new Button(QRectF(w - kSendWidth - kSendRightMargin, kInset, kSendWidth, kSendHeight), this);
    m_sendBtn->setObjectName(QStringLiteral("sendBtn"));
    m_sendBtn->setBackgroundColor(Palette::kLiveChatSend);
    m_sendBtn->setCornerRadius(4);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setTitleColor(Palette::kTitleText);
    m_sendBtn->setTitleFontSize(kFontSize);

    m_leftImgView = new ImageView(QRectF(kIconLeft, 0, kIconWidth, kHeight), this);
    m_leftImgView->setObjectName(QStringLiteral("leftImgView"));
    m_leftImgView->setContentMode(ContentMode::AspectFit);
    m_leftImgView->setImage(ImageLibrary::named(QStringLiteral("edit_toolbar_write.png")));

    const double textLeft = m_leftImgView->right() + kGap;
    // Fills the space between icon and button less a 10-point gap on each side: x 35 to 275 on a
    // 375-point screen, 240 wide.
    m_chatTextView = new TextView(QRectF(textLeft, kInset, m_sendBtn->left() - kGap - textLeft, kSendHeight), this);
    m_chatTextView->setObjectName(QStringLiteral("chatTextView"));
    m_chatTextView->setBackgroundColor(Qt::transparent);
    m_chatTextView->setTextColor(Palette::kInputText);
    m_chatTextView->setFontSize(kFontSize);
    m_chatTextView->setTextAlignment(Qt::AlignLeft);
    m_chatTextView->setScrollEnabled(true);
    m_chatTextView->setTextContainerInset(QMarginsF());
    m_chatTextView->setReturnKeyType(TextInput::ReturnKeyType::Send);

    m_placeholderLab = new Label(QRectF(textLeft + kPlaceholderIndent, kInset, m_chatTextView->frameWidth() - kPlaceholderIndent, kSendHeight), this);
    m_placeholderLab->setObjectName(QStringLiteral("placeholderLab"));
    m_placeholderLab->setTextColor(Palette::kHintText);
    m_placeholderLab->setFontSize(kFontSize);
    m_placeholderLab->setBackgroundColor(Qt::transparent);
    m_placeholderLab->setText(placeholderText());
    // Taps on the placeholder reach the text view beneath it.
    m_placeholderLab->setUserInteractionEnabled(false);

    // Typed or set, every text is fitted; the connection ends with the bar.
    connect(m_chatTextView, &TextView::textChanged, this, [this] { computeChatTextViewHeight(); });
}

double BarrageToolbar::maxChatTextViewHeight() const { return std::ceil(QFontMetricsF(m_chatTextView->textFont()).lineSpacing() * kMaxLines); }

void BarrageToolbar::computeChatTextViewHeight()
{
    m_placeholderLab->setHidden(!m_chatTextView->text().isEmpty());
    // Never shorter than the 35-point send button, so a single line leaves the bar at its 49-point
    // height.
    const double height = qMax(m_chatTextView->contentHeight(), m_sendBtn->frameHeight());
    const double cap = maxChatTextViewHeight();
    QScrollBar* scroll = m_chatTextView->plainTextEdit()->verticalScrollBar();
    if (height < cap) {
        m_chatTextView->setHeight(height);
        // All of the text fits: it shows from its first line.
        scroll->setValue(scroll->minimum());
    } else {
        // At the cap the text scrolls inside and the cursor is kept in view, so the line being
        // typed shows. With a line spacing of 17.9 the cap is ceil(89.5) = 90 and the bar 104
        // high.
        m_chatTextView->setHeight(cap);
        m_chatTextView->plainTextEdit()->ensureCursorVisible();
    }
    const double barHeight = m_chatTextView->frameHeight() + 2 * kInset;
    setHeight(barHeight);
    // Moving the top by the new height keeps the bottom edge at originalBottom while the bar grows
    // upwards.
    setTop(m_originalBottom - barHeight);
    m_leftImgView->setHeight(barHeight);
    // Its bottom keeps 7 points clear, level with the text area's bottom as the bar grows.
    m_sendBtn->setTop(barHeight - kInset - m_sendBtn->frameHeight());
}
