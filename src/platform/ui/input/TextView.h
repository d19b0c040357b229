#pragma once

#include "platform/foundation/AttributedString.h"
#include "platform/ui/View.h"
#include "platform/ui/input/TextInput.h"
#include "platform/ui/input/TextViewDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QMarginsF>

class QPlainTextEdit;

// A multi-line text area with a frame in points. What the user types or pastes is always plain
// text; styled text comes only from setAttributedText() (for display, e.g. a comment with a
// coloured name). Editable views take part in first-responder handling and bring up the keyboard;
// a view that is not editable never takes the focus.
//
// Like the phone's text view, the text is laid out inside textContainerInset() (8 points above
// and below by default) and 5 points of line padding left and right.
class TextView : public View, public TextInput
{
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    explicit TextView(const QRectF& frame, QWidget* parent = nullptr);
    ~TextView() override;

    QString text() const;
    void setText(const QString& text);
    void setAttributedText(const AttributedString& text);

    QFont textFont() const;
    void setTextFont(const QFont& font);
    void setFontSize(qreal points);
    QColor textColor() const;
    void setTextColor(const QColor& color);
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);

    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    bool isEditable() const { return m_editable; }
    // A view that stops being editable while it is edited ends editing.
    void setEditable(bool editable);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // Without scrolling, wheel events go on to the views beneath (a table the view sits in).
    void setScrollEnabled(bool enabled);
    QMarginsF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QMarginsF& inset);

    // Height the whole text needs at the current width, insets included.
    qreal contentHeight() const;

    KeyboardType keyboardType() const override { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const override { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }

    TextViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TextViewDelegate* delegate) { m_delegate.reset(delegate); }

    QPlainTextEdit* plainTextEdit() const { return m_edit; }

    static constexpr qreal kDefaultFontSize = 12;
    static constexpr qreal kLinePadding = 5;

Q_SIGNALS:
    // After every change made by the user, like the delegate's textViewDidChange.
    void textDidChange();
    // After every change of the text, by the user or by setText()/setAttributedText(); emitted
    // before the user's change is reported to the delegate.
    void textChanged(const QString& text);

protected:
    bool canBecomeFirstResponder() const override { return m_editable; }
    bool inputShouldBeginEditing() override;
    void inputDidBeginEditing() override;
    bool inputShouldEndEditing() override;
    void inputDidEndEditing() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();
    void documentTextChanged();
    void setTextSilently(const QString& text);
    // Takes `text` as the view's text, announcing it when it differs.
    void acceptText(const QString& text);
    void applyInteraction();
    void layoutEditor();

    QPlainTextEdit* m_edit = nullptr;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_scrollEnabled = true;
    bool m_settingText = false;
    QMarginsF m_inset{ 0, 8, 0, 8 };
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    DelegatePointer<TextViewDelegate> m_delegate;
    QString m_acceptedText;
};
