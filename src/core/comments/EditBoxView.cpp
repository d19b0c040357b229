/*
 * Lays out the comment input bar at the screen's width: a send button, a bordered box holding a
 * scrolling text view, and a placeholder label inside the text view. Every text change runs
 * updateForText(), which may trim the text to kMaxLength whole characters and keeps the
 * placeholder and send button in step with whether any text remains. A keyboard frame notice for
 * this window's keyboard, while the bar follows the keyboard, animates the bar to sit on the
 * keyboard's top or back to its resting place under its host.
 */
#include "core/comments/EditBoxView.h"

#include "core/style/Palette.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QPlainTextEdit>
#include <QTextBoundaryFinder>

namespace {

constexpr double kFontSize = 14;
constexpr double kSendWidth = 48;
constexpr double kSendHeight = 30;
constexpr double kCornerRadius = 4;
constexpr double kBoxLeft = 10;
constexpr double kBoxTop = 12;
constexpr double kInner = 10;

} // namespace

EditBoxView::EditBoxView(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), kHeight)), parent)
{
    const double w = Screen::width();
    setBackgroundColor(Palette::kInputBarBackground);

    // The send button ends 10 from the right edge and 12 above the bottom: w - 58 + 48 = w - 10,
    // and kHeight - 42 + 30 = kHeight - 12.
    m_sendBtn = new Button(QRectF(w - 58, kHeight - 42, kSendWidth, kSendHeight), this);
    m_sendBtn->setObjectName(QStringLiteral("sendBtn"));
    m_sendBtn->setCornerRadius(kCornerRadius);
    m_sendBtn->setClipsToBounds(true);
    m_sendBtn->setTitle(QStringLiteral("发送"));
    m_sendBtn->setTitleColor(Palette::kTextOnAccent);
    m_sendBtn->setTitleFontSize(kFontSize);

    // The box ends 32 short of the send button's left edge.
    auto* box = new View(QRectF(kBoxLeft, kBoxTop, m_sendBtn->left() - 32, kHeight - 2 * kBoxTop), this);
    box->setObjectName(QStringLiteral("frameBox"));
    box->setBackgroundColor(Qt::transparent);
    box->setBorderColor(Palette::kInputBoxBorder);
    box->setBorderWidth(0.5);
    box->setCornerRadius(kCornerRadius);
    box->setClipsToBounds(true);

    m_textView = new TextView(QRectF(kInner, kInner, w - 110, 60), box);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setTextAlignment(Qt::AlignLeft);
    m_textView->setFontSize(kFontSize);
    m_textView->setTextColor(Palette::kInputText);
    m_textView->setScrollEnabled(true);

    m_placeholderLab = new Label(QRectF(5, 5, w - 120, 20), m_textView);
    m_placeholderLab->setObjectName(QStringLiteral("placeholderLab"));
    m_placeholderLab->setFontSize(kFontSize);
    m_placeholderLab->setTextColor(Palette::kInputPlaceholder);
    m_placeholderLab->setTextAlignment(Qt::AlignLeft);
    m_placeholderLab->setBackgroundColor(Qt::transparent);
    // Taps on the placeholder reach the text view beneath it.
    m_placeholderLab->setUserInteractionEnabled(false);

    connect(m_textView, &TextView::textDidChange, this, &EditBoxView::updateForText);
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& notification) { keyboardWillChangeFrame(notification); });
    // Run once, so the empty bar starts with the placeholder shown and sending disabled.
    updateForText();
}

QString EditBoxView::cutToWholeCharacters(const QString& text, qsizetype limit)
{
    // The limit counts UTF-16 units, not characters; text within it is returned as is.
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // A negative limit is treated as 0.
    characters.setPosition(qMax<qsizetype>(limit, 0));
    // Stepping back to the previous grapheme boundary keeps a combined character or surrogate pair
    // whole. For example, a limit of 5 that falls inside a two-unit character starting at 4 cuts
    // the text to 4 units.
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(characters.position(), 0));
}

void EditBoxView::updateForText()
{
    const QString text = m_textView->text();
    // Without m_cutsLongText, text of any length is kept whole.
    const QString kept = m_cutsLongText ? cutToWholeCharacters(text, kMaxLength) : text;
    // The text is rewritten only when the cut removed something, and the cursor then moves to the
    // end of what is kept.
    if (kept.size() != text.size()) {
        m_textView->setText(kept);
        m_textView->plainTextEdit()->moveCursor(QTextCursor::End);
    }
    const bool hasText = !kept.isEmpty();
    m_placeholderLab->setHidden(hasText);
    m_sendBtn->setEnabled(hasText);
    m_sendBtn->setBackgroundColor(hasText ? Palette::kSendEnabled : Palette::kSendDisabled);
}

double EditBoxView::restingTop() const
{
    const auto* host = qobject_cast<const View*>(parentWidget());
    // With no View host it falls back to the plain widget's height, and with no parent at all to
    // the screen height.
    const double hostHeight = host ? host->frameHeight() : (parentWidget() ? parentWidget()->height() : Screen::height());
    return hostHeight + kRestingOffset;
}

void EditBoxView::keyboardWillChangeFrame(const Notification& notification)
{
    QWidget* windowWidget = window();
    QWidget* host = parentWidget();
    // Ignored while following is off, without a host, or for another window's keyboard.
    if (!m_followsKeyboard || !host || notification.object != Keyboard::existingForWindow(windowWidget))
        return;
    const QRectF keyboard = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    // The keyboard's frame is in the window's coordinates; the bar moves in its host's. A keyboard
    // whose top is the window's bottom has gone down.
    const bool onScreen = keyboard.top() < windowWidget->height();
    const double keyboardTop = host->mapFrom(windowWidget, QPointF(0, keyboard.top())).y();
    // For example, a keyboard top that maps to 500 in the host puts the bar's top at 500 -
    // kHeight; a keyboard that has gone down sends the bar to restingTop().
    const double top = onScreen ? keyboardTop - kHeight : restingTop();
    // The bar moves over the keyboard's own animation duration.
    Animation::animate(duration, [this, top] { setTop(top); });
}
