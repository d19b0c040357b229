#pragma once

#include "platform/ui/input/TextRange.h"

#include <QPointer>
#include <QString>

class Keyboard;
class QFocusEvent;
class QWidget;

// What a text field and a text view share: the first-responder role and the keyboard they ask for.
//
// An input is the first responder while the user edits it; the window's soft keyboard (Keyboard)
// is up exactly while some input of the window is. becomeFirstResponder() and a click or tab into
// the input both begin editing; resignFirstResponder(), focus moving to anything that is not a
// text input, the input being hidden and the input being destroyed end it. Moving from one input
// to another keeps the keyboard up. A window losing activation changes nothing.
//
// Order of events when editing begins: the input's should-begin question, its did-begin
// callback, then the keyboard's notifications. When it ends: should-end, the keyboard's
// notifications (the input still answers isFirstResponder() == true while they are posted, so
// observers can tell whose keyboard is leaving), then the did-end callback.
class TextInput
{
public:
    // The key layouts of the soft keyboard. The pads accept only what their keys can type:
    // NumberPad the digits 0-9, PhonePad the digits and + * #, ASCIICapable ASCII characters;
    // an edit (typed or pasted) with anything else is refused as a whole.
    enum class KeyboardType { Default, ASCIICapable, NumberPad, PhonePad, EmailAddress };
    // The label of the keyboard's return key; it changes nothing else.
    enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

    virtual ~TextInput();

    // The input's own view (the TextField or TextView) and the Qt editor inside it that takes the
    // keyboard focus.
    QWidget* inputView() const { return m_view; }
    QWidget* editorWidget() const { return m_editor.data(); }

    virtual KeyboardType keyboardType() const = 0;
    virtual ReturnKeyType returnKeyType() const = 0;

    // Begins editing and brings up the keyboard. Refused (false) when the input is disabled,
    // hidden, not inside a window, cannot be edited, or its delegate says no; also when the input
    // being edited refuses to end editing.
    bool becomeFirstResponder();
    // Ends editing; the keyboard goes down unless another input takes over. Refused (false) when
    // the delegate's should-end question says no. True when the input was not editing.
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_firstResponder; }

    // The input a widget belongs to (the input's view or its editor), or null.
    static TextInput* fromWidget(const QWidget* widget);
    // The input being edited in the window of `widget`, or null.
    static TextInput* firstResponder(const QWidget* widget);
    // Ends the editing of the first responder when it lies inside `view` (or is it). With `force`
    // the input's should-end question is not asked. True when nothing inside `view` is editing
    // any more.
    static bool endEditing(QWidget* view, bool force = true);

    // Whether a keyboard of `type` can produce `text` (an empty text, a deletion, always can).
    static bool keyboardAccepts(KeyboardType type, const QString& text);
    static QString returnKeyTitle(ReturnKeyType type);
    // The one range of `before` that an edit replaced to give `after`, and (in `replacement`) what
    // replaced it: what stays the same at both ends is left out; a surrogate pair is never cut.
    static TextRange changedRange(const QString& before, const QString& after, QString* replacement);

protected:
    TextInput() = default;

    // Subclass constructors call this once their editor exists; `view` is the subclass itself.
    void attachEditor(QWidget* view, QWidget* editor);

    virtual bool canBecomeFirstResponder() const { return true; }
    virtual bool inputShouldBeginEditing() = 0;
    virtual void inputDidBeginEditing() = 0;
    virtual bool inputShouldEndEditing() = 0;
    virtual void inputDidEndEditing() = 0;

    // Forwarded by the subclass from its editor's focus events and its own hide event.
    void editorFocusIn(QFocusEvent* event);
    void editorFocusOut(QFocusEvent* event);
    void inputHidden();

private:
    friend class Keyboard;

    bool resign(bool force);
    // Ends editing because another input of the window takes over: the keyboard stays.
    bool endEditingForSwitch();

    QWidget* m_view = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<Keyboard> m_keyboard;
    bool m_firstResponder = false;
};
