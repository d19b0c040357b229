#pragma once

#include "platform/ui/View.h"

struct Notification;
class Button;
class Label;
class TextView;

// The comment input bar: a bordered text area with a placeholder and a send button. It waits
// below the visible area of its superview (the host) and rises above the soft keyboard while the
// user writes, going back down with the keyboard.
//
// On every change the user makes it keeps itself in step: a text longer than kMaxLength UTF-16
// units is cut at the last whole character within the limit (a surrogate pair or a letter with
// its combining marks is never split), the placeholder hides while there is text, and the send
// button is enabled (green) only while there is text. The host stays the text view's delegate,
// attaches its own action to sendBtn(), and calls updateForText() after it changes the text in
// code (clearing it after a send). In reply mode it writes "回复：<nickname>" into the placeholder.
class EditBoxView : public View
{
    Q_OBJECT
public:
    // The frame's origin is kept; its size becomes the screen's width × 104. Hosts place it at
    // restingTop() of their view.
    explicit EditBoxView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    TextView* textView() const { return m_textView; }
    Label* placeholderLab() const { return m_placeholderLab; }
    Button* sendBtn() const { return m_sendBtn; }

    // Applies the cut, the placeholder and the send button's state to the current text.
    void updateForText();

    // Where the bar waits while no keyboard is up: 64 points below its host's bottom edge.
    double restingTop() const;
    // Whether the bar moves with its window's keyboard (on by default).
    bool followsKeyboard() const { return m_followsKeyboard; }
    void setFollowsKeyboard(bool follows) { m_followsKeyboard = follows; }
    // Whether a text longer than kMaxLength is cut (on by default); the live room sends its
    // comments uncut.
    bool cutsLongText() const { return m_cutsLongText; }
    void setCutsLongText(bool cuts) { m_cutsLongText = cuts; }

    // `text` cut to at most `limit` UTF-16 units, at the last whole character that fits.
    static QString cutToWholeCharacters(const QString& text, qsizetype limit);

    static constexpr double kHeight = 104;
    static constexpr qsizetype kMaxLength = 500;
    static constexpr double kRestingOffset = 64;

private:
    void keyboardWillChangeFrame(const Notification& notification);

    TextView* m_textView = nullptr;
    Label* m_placeholderLab = nullptr;
    Button* m_sendBtn = nullptr;
    bool m_followsKeyboard = true;
    bool m_cutsLongText = true;
};
