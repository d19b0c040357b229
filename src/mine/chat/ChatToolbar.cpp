/*
 * Runs the chat input bar: a growing text view inside a stretchable box, and a send button. When
 * the keyboard shows, the bar asks its delegate to move the screen by the keyboard's height plus
 * its own. As text changes, the input grows up to kMaxInputHeight and the bar grows upward from
 * its resting top. Send taps go to the delegate. After a send, afterSendMessageSuccess keeps
 * whatever text remains and shrinks the input back once it is empty.
 */
#include "mine/chat/ChatToolbar.h"

#include "core/network/SingleSend.h"
#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/EdgeInsets.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The height of the one-line input and its placeholder before any text.
constexpr double kInputRestingHeight = 13;
const EdgeInsets kBoxCaps{ 10, 10, 10, 10 };

} // namespace

// The given frame supplies only the origin; the width is the screen's and the height is kHeight.
ChatToolbar::ChatToolbar(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), kHeight)), parent)
{
    setObjectName(u"chatToolbar"_s);
    const double w = Screen::width();
    setBackgroundColor(Palette::kChatBarBackground);
    // The top the bar grows upward from; taken again at each keyboard show.
    m_chatToolbarOriginalY = top();

    m_sendBtn = new Button(QRectF(w - 74, 10, 64, 29), this);
    m_sendBtn->setObjectName(u"sendBtn"_s);
    m_sendBtn->setBackgroundColor(Qt::transparent);
    // One box image serves as the send button's background in both states and as the input's
    // frame.
    const QImage box = ImageLibrary::imageNamed(u"edit_toolbar_box.png"_s);
    m_sendBtn->setBackgroundImage(box, Button::Normal, kBoxCaps);
    m_sendBtn->setBackgroundImage(box, Button::Highlighted, kBoxCaps);
    m_sendBtn->setTitle(u"发送"_s);
    m_sendBtn->setTitleColor(Palette::kChatSendTitle);
    m_sendBtn->setTitleFontSize(15);
    m_sendBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { sendMessageClick(); }));

    m_textBgImgView = new ImageView(QRectF(10, 10, w - 94, 29), this);
    m_textBgImgView->setObjectName(u"textBgImgView"_s);
    m_textBgImgView->setBackgroundColor(Qt::transparent);
    m_textBgImgView->setImage(box, kBoxCaps);
    // Enabled so touches reach the text view inside it.
    m_textBgImgView->setUserInteractionEnabled(true);

    m_leftImgView = new ImageView(QRectF(10, 0, 13, 29), m_textBgImgView);
    m_leftImgView->setContentMode(ContentMode::AspectFit);
    m_leftImgView->setImage(ImageLibrary::named(u"edit_toolbar_edit.png"_s));

    // Starts 33 points into the box, past the pencil icon at 10 to 23.
    m_chatTextView = new TextView(QRectF(33, 8, w - 137, kInputRestingHeight), m_textBgImgView);
    m_chatTextView->setObjectName(u"chatTextView"_s);
    m_chatTextView->setBackgroundColor(Qt::transparent);
    m_chatTextView->setReturnKeyType(TextInput::ReturnKeyType::Send);
    m_chatTextView->setTextAlignment(Qt::AlignLeft);
    m_chatTextView->setTextColor(Palette::kInputText);
    m_chatTextView->setFontSize(10);
    m_chatTextView->setScrollEnabled(true);
    m_chatTextView->setTextContainerInset(QMarginsF());
    connect(m_chatTextView, &TextView::textDidChange, this, [this] { chatTextDidChange(); });

    // Sits 5 points right of the text view's start and ignores touches, so taps fall through to
    // the input.
    m_placeholderLab = new Label(QRectF(38, 8, w - 142, kInputRestingHeight), m_textBgImgView);
    m_placeholderLab->setObjectName(u"placeholderLab"_s);
    m_placeholderLab->setTextColor(Palette::kHintText);
    m_placeholderLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_placeholderLab->setFontSize(10);
    m_placeholderLab->setBackgroundColor(Qt::transparent);
    m_placeholderLab->setUserInteractionEnabled(false);

    // Only the keyboard showing is observed here.
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillShow, [this](const Notification& notification) { keyboardWillShow(notification.userInfo); });
}

// The top the delegate is given so the bar rests on the keyboard. For a 667-point screen, a
// 64-point navigation bar, a 258-point keyboard and a 49-point bar, that is 296.
double ChatToolbar::getYPoint() const { return Screen::height() - NavigationController::barHeight - m_keyboardEndFrame.height() - frameHeight(); }

void ChatToolbar::sendMessageClick()
{
    if (m_delegate)
        m_delegate->sendMessageClick();
}

void ChatToolbar::keyboardWillShow(const QVariantMap& userInfo)
{
    // The duration is passed on so the screen moves with the keyboard's own animation.
    const double duration = userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    m_keyboardEndFrame = userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    if (m_delegate)
        m_delegate->changeViewFrameWithOrigin(QPointF(0, getYPoint()), m_keyboardEndFrame.height() + frameHeight(), duration);
    // Read again after the delegate has run, so growth starts from the top at this point.
    m_chatToolbarOriginalY = top();
    // Recorded only at the first keyboard show, as the height to return to after a send.
    if (!m_isOriginal) {
        m_originalHeight = m_chatTextView->frameHeight();
        m_isOriginal = true;
    }
}

void ChatToolbar::chatTextDidChange()
{
    // The placeholder shows only while the input is empty.
    m_placeholderLab->setHidden(!m_chatTextView->text().isEmpty());
    // The input follows its content up to kMaxInputHeight; beyond that it scrolls.
    setInputHeight(qMin(m_chatTextView->contentHeight(), kMaxInputHeight));
}

void ChatToolbar::setInputHeight(double height)
{
    // The text view resizes at once; the box and the bar follow in a 0.1-second animation.
    m_chatTextView->setHeight(height);
    // The animation may run after the bar is gone; the QPointer makes the block do nothing then.
    QPointer<ChatToolbar> bar(this);
    Animation::animate(0.1, [bar, height] {
        if (bar)
            bar->layoutForInputHeight(height);
    });
}

void ChatToolbar::layoutForInputHeight(double height)
{
    // The bar grows upwards from its resting top: 12 points of padding stay around the input.
    m_textBgImgView->setHeight(height + 16);
    // Height 40 gives a 56-point box and a 76-point bar, raised 28 above the resting top.
    setHeight(m_textBgImgView->frameHeight() + 20);
    setTop(m_chatToolbarOriginalY - (height - 12));
    m_leftImgView->setHeight(m_textBgImgView->frameHeight());
    // Keeps the send button 10 points above the bar's bottom: 39 is its 29-point height plus 10.
    m_sendBtn->setTop(frameHeight() - 39);
}

void ChatToolbar::afterSendMessageSuccess(const QString& sent)
{
    // SingleSend works out what stays in the input once the sent text is taken out.
    const QString left = SingleSend::textLeftAfterSending(m_chatTextView->text(), sent);
    m_chatTextView->setText(left);
    m_placeholderLab->setHidden(!left.isEmpty());
    // Shrinks back only when nothing is left; remaining text keeps its current height.
    if (left.isEmpty())
        setInputHeight(m_originalHeight);
}
