#pragma once

#include "mine/chat/ChatToolbarDelegate.h"
#include "platform/ui/View.h"

#include <QPointer>

class Button;
class ImageView;
class Label;
class TextView;

// The chat's input bar: a growing multi-line input (up to 60 points) with a placeholder and a send
// button. It follows the keyboard by asking its delegate to move the content, and grows upwards
// from its resting top as the input grows. The return key adds a line; only the button sends.
class ChatToolbar : public View
{
    Q_OBJECT
public:
    explicit ChatToolbar(const QRectF& frame, QWidget* parent = nullptr);

    // The bar's top when it sits right on the keyboard now shown.
    double getYPoint() const;
    void sendMessageClick();
    // Sets the input's height and lays the bar out around it.
    void setInputHeight(double height);
    // After the message `sent` went: the input keeps only what was typed after the tap; an
    // input left empty shows its placeholder and the bar comes back to its resting size.
    void afterSendMessageSuccess(const QString& sent);

    void setDelegate(ChatToolbarDelegate* delegate) { m_delegate = delegate; }
    ImageView* textBgImgView() const { return m_textBgImgView; }
    ImageView* leftImgView() const { return m_leftImgView; }
    TextView* chatTextView() const { return m_chatTextView; }
    Label* placeholderLab() const { return m_placeholderLab; }
    Button* sendBtn() const { return m_sendBtn; }
    QRectF keyboardEndFrame() const { return m_keyboardEndFrame; }
    double chatToolbarOriginalY() const { return m_chatToolbarOriginalY; }
    double originalHeight() const { return m_originalHeight; }

    static constexpr double kHeight = 49;
    static constexpr double kMaxInputHeight = 60;

private:
    void keyboardWillShow(const QVariantMap& userInfo);
    void chatTextDidChange();
    void layoutForInputHeight(double height);

    ImageView* m_textBgImgView = nullptr;
    ImageView* m_leftImgView = nullptr;
    TextView* m_chatTextView = nullptr;
    Label* m_placeholderLab = nullptr;
    Button* m_sendBtn = nullptr;
    ChatToolbarDelegate* m_delegate = nullptr;
    QRectF m_keyboardEndFrame;
    double m_chatToolbarOriginalY = 0;
    double m_originalHeight = 0;
    bool m_isOriginal = false;
};
