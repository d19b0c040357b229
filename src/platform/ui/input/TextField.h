#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/input/TextInput.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QPointer>

class QLineEdit;
class QToolButton;
class QVariantAnimation;

// A one-line text input with a frame in points: placeholder, secure entry, a clear button, left
// and right views, the keyboard kind and return key it asks for, a delegate, and the control
// events editingDidBegin / editingChanged / editingDidEnd / editingDidEndOnExit.
//
// Only changes made by the user (typing, deleting, pasting, undo, the clear button) go through the
// keyboard kind's filter and the delegate's should-change question, apply the length limit and
// are announced by editingChanged() and the text-did-change notification; setText() is silent.
class TextField : public View, public TextInput
{
    Q_OBJECT
public:
    // When the clear button, the left view or the right view is shown.
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    explicit TextField(QWidget* parent = nullptr);
    explicit TextField(const QRectF& frame, QWidget* parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    QFont textFont() const;
    void setTextFont(const QFont& font);
    // The system font of that many points.
    void setFontSize(qreal points);
    QColor textColor() const;
    void setTextColor(const QColor& color);
    // Horizontal alignment of the text (left, centre, right); the text is always centred vertically.
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);

    bool isSecureTextEntry() const;
    void setSecureTextEntry(bool secure);
    // Shows a hidden password or hides a shown one, keeping the text and the cursor.
    void toggleSecureTextEntry();

    ViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ViewMode mode);
    // The clear button, for tests and for screens that style it; shown only as its mode says and
    // while the field holds text.
    QToolButton* clearButton() const { return m_clearButton; }

    // Left and right views: any widget, placed at the field's left or right edge with their own
    // size, centred vertically. The field takes them over; replacing one releases the old one.
    QWidget* leftView() const { return m_leftView; }
    void setLeftView(QWidget* view);
    ViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(ViewMode mode);
    QWidget* rightView() const { return m_rightView; }
    void setRightView(QWidget* view);
    ViewMode rightViewMode() const { return m_rightViewMode; }
    void setRightViewMode(ViewMode mode);

    KeyboardType keyboardType() const override { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const override { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type);

    TextFieldDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate.reset(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    // The Qt editor inside the field, for tests that type into it.
    QLineEdit* lineEdit() const { return m_edit; }

    // Length limit: at most `length` characters (user-perceived characters, so an emoji or a letter
    // with its accents counts as one and is never cut apart), kept as the field's dynamic property
    // kLimitTextLengthKey and applied after every change made by the user. A negative length
    // removes the limit.
    void limitTextLength(int length);
    // Cuts the text of `textField` (normally this field) to the limit stored with it.
    void textFieldTextLengthLimit(TextField* textField);
    // The limit in force, or -1 when there is none.
    int textLengthLimit() const;
    // A 0.5-second horizontal shake that leaves the field where it was.
    void shake();
    bool isShaking() const;

    static constexpr const char* kLimitTextLengthKey = "kUITextFieldLimitTextLengthKey";
    static constexpr int kShakeMilliseconds = 500;
    static constexpr qreal kDefaultFontSize = 17;

    // The first `limit` characters of `text` (whole when shorter), cut between characters only.
    static QString truncatedToCharacters(const QString& text, int limit);

Q_SIGNALS:
    void editingDidBegin();
    void editingChanged();
    void editingDidEnd();
    void editingDidEndOnExit();

protected:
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
    void editorTextEdited();
    void clearButtonTapped();
    void returnKeyPressed();
    void applyLengthLimit();
    void announceChange();
    void layoutContent();
    bool modeShows(ViewMode mode) const;
    void adoptAccessory(QPointer<QWidget>& slot, QWidget* view);

    QLineEdit* m_edit = nullptr;
    QToolButton* m_clearButton = nullptr;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    ViewMode m_clearButtonMode = ViewMode::Never;
    ViewMode m_leftViewMode = ViewMode::Never;
    ViewMode m_rightViewMode = ViewMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    DelegatePointer<TextFieldDelegate> m_delegate;
    // The text after the last accepted change, against which the next user edit is measured.
    QString m_acceptedText;
    QVariantAnimation* m_shake = nullptr;
    int m_shakeOffset = 0;
};
