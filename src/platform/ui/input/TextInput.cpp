#include "platform/ui/input/TextInput.h"

#include "platform/ui/input/Keyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

TextInput::~TextInput()
{
    // Only stored pointers here: the subclass part of the object is already gone.
    if (m_firstResponder && m_keyboard)
        m_keyboard->responderDestroyed(this);
}

void TextInput::attachEditor(QWidget* view, QWidget* editor)
{
    m_view = view;
    m_editor = editor;
}

bool TextInput::becomeFirstResponder()
{
    if (m_firstResponder)
        return true;
    QWidget* view = m_view;
    if (!view || !m_editor)
        return false;
    QWidget* host = view->window();
    if (host == view || !view->isEnabled() || !view->isVisibleTo(host) || !canBecomeFirstResponder())
        return false;

    QPointer<QWidget> alive(view);
    if (!inputShouldBeginEditing() || !alive)
        return false;

    QPointer<Keyboard> keyboard = Keyboard::forWindow(host);
    TextInput* previous = keyboard->responder();
    if (previous && previous != this) {
        if (!previous->endEditingForSwitch() || !alive || !keyboard)
            return false;
    }

    // The keyboard learns its new responder before the focus moves, so that the focus-out of the
    // previous editor sees a hand-over and not an end of editing.
    m_firstResponder = true;
    m_keyboard = keyboard;
    keyboard->setResponder(this);
    if (m_editor && !m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);

    inputDidBeginEditing();
    if (!alive || !m_firstResponder)
        return false;
    if (keyboard && keyboard->responder() == this)
        keyboard->responderBegan(this);
    return alive && m_firstResponder;
}

bool TextInput::resignFirstResponder() { return resign(false); }

bool TextInput::resign(bool force)
{
    if (!m_firstResponder)
        return true;
    QPointer<QWidget> alive(m_view);
    if (!inputShouldEndEditing() && !force)
        return false;
    if (!alive || !m_firstResponder)
        return true;

    // The keyboard's notifications go out while this input still is the first responder.
    if (Keyboard* keyboard = m_keyboard; keyboard && keyboard->responder() == this)
        keyboard->responderEnding(this);
    if (!alive || !m_firstResponder)
        return true; // an observer moved editing elsewhere, which ended this input's turn already

    m_firstResponder = false;
    m_keyboard = nullptr;
    if (m_editor)
        m_editor->clearFocus();
    inputDidEndEditing();
    return true;
}

bool TextInput::endEditingForSwitch()
{
    if (!m_firstResponder)
        return true;
    QPointer<QWidget> alive(m_view);
    if (!inputShouldEndEditing())
        return false;
    if (!alive || !m_firstResponder)
        return true;
    m_firstResponder = false;
    m_keyboard = nullptr;
    inputDidEndEditing();
    return true;
}

void TextInput::editorFocusIn(QFocusEvent* event)
{
    if (m_firstResponder)
        return;
    QWidget* editor = m_editor;
    if (!editor)
        return;
    // Qt focuses the first focusable widget of a window that becomes active; a phone never starts
    // editing by itself, so that focus is given back.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        editor->clearFocus();
        return;
    }
    if (becomeFirstResponder())
        return;
    // Refused: the focus goes back to the input being edited, if any.
    if (!editor)
        return;
    TextInput* current = firstResponder(editor);
    if (current && current->editorWidget())
        current->editorWidget()->setFocus(Qt::OtherFocusReason);
    else
        editor->clearFocus();
}

void TextInput::editorFocusOut(QFocusEvent* event)
{
    if (!m_firstResponder)
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // By the time the old focus widget hears of it, the application already names the new one.
    const QWidget* next = QApplication::focusWidget();
    if (next && m_view && (next == m_view || m_view->isAncestorOf(next)))
        return;
    if (const TextInput* other = fromWidget(next); other && other != this)
        return; // the other input's focus-in takes over and keeps the keyboard up
    resign(true);
}

void TextInput::inputHidden() { resign(true); }

TextInput* TextInput::fromWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* input = dynamic_cast<TextInput*>(const_cast<QWidget*>(widget)))
        return input;
    // The editor sits directly inside its input's view.
    if (auto* input = dynamic_cast<TextInput*>(widget->parentWidget()); input && input->editorWidget() == widget)
        return input;
    return nullptr;
}

TextInput* TextInput::firstResponder(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const Keyboard* keyboard = Keyboard::existingForWindow(widget->window());
    return keyboard ? keyboard->responder() : nullptr;
}

bool TextInput::endEditing(QWidget* view, bool force)
{
    TextInput* current = firstResponder(view);
    if (!current)
        return true;
    QWidget* input = current->inputView();
    if (input != view && !view->isAncestorOf(input))
        return true;
    return current->resign(force);
}

bool TextInput::keyboardAccepts(KeyboardType type, const QString& text)
{
    const auto all = [&text](auto accepts) { return std::all_of(text.cbegin(), text.cend(), accepts); };
    switch (type) {
    case KeyboardType::NumberPad:
        return all([](QChar c) { return c >= u'0' && c <= u'9'; });
    case KeyboardType::PhonePad:
        return all([](QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#'; });
    case KeyboardType::ASCIICapable:
        return all([](QChar c) { return c.unicode() < 0x80; });
    case KeyboardType::Default:
    case KeyboardType::EmailAddress:
        break;
    }
    return true;
}

QString TextInput::returnKeyTitle(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Go:
        return QStringLiteral("前往");
    case ReturnKeyType::Next:
        return QStringLiteral("下一项");
    case ReturnKeyType::Search:
        return QStringLiteral("搜索");
    case ReturnKeyType::Send:
        return QStringLiteral("发送");
    case ReturnKeyType::Done:
        return QStringLiteral("完成");
    case ReturnKeyType::Default:
        break;
    }
    return QStringLiteral("换行");
}

TextRange TextInput::changedRange(const QString& before, const QString& after, QString* replacement)
{
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    if (prefix > 0 && before.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && before.at(before.size() - suffix).isLowSurrogate())
        --suffix;
    *replacement = after.mid(prefix, after.size() - prefix - suffix);
    return TextRange{ prefix, before.size() - prefix - suffix };
}
