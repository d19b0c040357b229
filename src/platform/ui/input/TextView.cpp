/*
 * Implements TextView on a QPlainTextEdit child that fills the view inside the inset and line
 * padding, with TextInput's first-responder handling fed from an event filter on that editor. Text
 * set in code goes through m_settingText so documentTextChanged ignores it, and acceptText records
 * it as m_acceptedText. Each user edit is diffed against m_acceptedText, checked against the
 * keyboard type and then the delegate, and either announced (textChanged, delegate, notification,
 * textDidChange, in that order) or rolled back to m_acceptedText. Delegate calls may destroy the
 * view, so a QPointer is checked after each before the view is touched again.
 */
#include "platform/ui/input/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/input/TextInputNotifications.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {
}

TextView::TextView(QWidget* parent)
    : View(parent)
{
    build();
}

TextView::TextView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    build();
}

TextView::~TextView()
{
    // The filters go before the QWidget base destroys the editor, so the editor's events during
    // that teardown no longer reach this object's eventFilter.
    m_edit->removeEventFilter(this);
    m_edit->viewport()->removeEventFilter(this);
}

void TextView::build()
{
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("plainTextEdit"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A phone shows no scroll bar beside a text area; the wheel still scrolls it.
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->document()->setDocumentMargin(0);
    // Tab moves the focus to the next widget instead of typing a tab character into the text.
    m_edit->setTabChangesFocus(true);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SystemColors::kLabel);
    palette.setColor(QPalette::PlaceholderText, SystemColors::kPlaceholderText);
    m_edit->setPalette(palette);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setFont(SystemFont::ofSize(kDefaultFontSize));
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TextView::documentTextChanged);
    // Focus given to the view itself is passed on to the editor.
    setFocusProxy(m_edit);
    // A child made inside a view already on screen stays hidden unless shown.
    m_edit->show();
    // attachEditor needs the editor to exist; applyInteraction then sets read-only state and focus
    // policy from the default flags before the first layout.
    attachEditor(this, m_edit);
    applyInteraction();
    layoutEditor();
}

QString TextView::text() const { return m_edit->toPlainText(); }

void TextView::setText(const QString& text) { setTextSilently(text); }

void TextView::setTextSilently(const QString& text)
{
    // The flag makes documentTextChanged skip this change, so no delegate call or change
    // notification follows a text set in code.
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
    // What the document now holds becomes the base that the next user edit is diffed against.
    acceptText(m_edit->toPlainText());
}

void TextView::setAttributedText(const AttributedString& text)
{
    // Setting formats fires the editor's change signal too, so the guard covers the whole styling
    // pass.
    m_settingText = true;
    m_edit->setPlainText(text.text());
    // Runs address the text by UTF-16 position; the document keeps one position per unit, a line
    // break included, so the same ranges apply. What no run sets is the styled text's default,
    // whatever the view's own font and colour are, so the text looks as it does in a label.
    QTextCursor cursor(m_edit->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat base;
    base.setFont(text.baseFont());
    base.setForeground(SystemColors::kLabel);
    cursor.setCharFormat(base);
    for (const AttributedString::Run& run : text.runs()) {
        QTextCharFormat format;
        if (run.color)
            format.setForeground(*run.color);
        if (run.fontSize)
            format.setFontPointSize(SystemFont::qtPointSize(*run.fontSize));
        if (run.bold)
            format.setFontWeight(*run.bold ? QFont::Bold : QFont::Normal);
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    m_settingText = false;
    acceptText(m_edit->toPlainText());
}

void TextView::acceptText(const QString& text)
{
    // Compared before m_acceptedText is overwritten; setting the same text again emits nothing.
    const bool changed = text != m_acceptedText;
    m_acceptedText = text;
    if (changed)
        Q_EMIT textChanged(text);
}

QFont TextView::textFont() const { return m_edit->font(); }

void TextView::setTextFont(const QFont& font) { m_edit->setFont(font); }

void TextView::setFontSize(qreal points) { setTextFont(SystemFont::ofSize(points)); }

QColor TextView::textColor() const { return m_edit->palette().color(QPalette::Text); }

void TextView::setTextColor(const QColor& color)
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    m_edit->setPalette(palette);
}

// Only the horizontal part is kept, so a vertical flag passed in is dropped and never read back.
Qt::Alignment TextView::textAlignment() const { return m_edit->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask; }

void TextView::setTextAlignment(Qt::Alignment alignment)
{
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    m_edit->document()->setDefaultTextOption(option);
}

QString TextView::placeholder() const { return m_edit->placeholderText(); }

void TextView::setPlaceholder(const QString& placeholder) { m_edit->setPlaceholderText(placeholder); }

QColor TextView::placeholderColor() const { return m_edit->palette().color(QPalette::PlaceholderText); }

void TextView::setPlaceholderColor(const QColor& color)
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    m_edit->setPalette(palette);
}

void TextView::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (!editable)
        inputHidden(); // ends editing without asking, as the view cannot be edited any more
    applyInteraction();
}

void TextView::setSelectable(bool selectable)
{
    m_selectable = selectable;
    applyInteraction();
}

void TextView::applyInteraction()
{
    m_edit->setReadOnly(!m_editable);
    if (m_editable) {
        m_edit->setTextInteractionFlags(Qt::TextEditorInteraction);
        m_edit->setFocusPolicy(Qt::StrongFocus);
    } else {
        // A text that is only shown never takes the focus away from an input being edited.
        m_edit->setTextInteractionFlags(m_selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        m_edit->setFocusPolicy(Qt::NoFocus);
    }
}

// Only stored; eventFilter reads it for every wheel event on the editor's viewport.
void TextView::setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

void TextView::setTextContainerInset(const QMarginsF& inset)
{
    m_inset = inset;
    layoutEditor();
}

qreal TextView::contentHeight() const
{
    QAbstractTextDocumentLayout* layout = m_edit->document()->documentLayout();
    qreal height = 0;
    // Block rects come from the layout at the editor's current width. Example: two lines of 15
    // each with the default insets give 30 + 8 + 8 = 46.
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        height += layout->blockBoundingRect(block).height();
    return height + m_inset.top() + m_inset.bottom();
}

void TextView::layoutEditor()
{
    // Example: a 200x100 view with the default inset (0, 8, 0, 8) gives the editor x 5, y 8, 190
    // wide, 84 high; the intersection keeps large insets from placing it outside the view.
    const QRectF area = QRectF(rect()).marginsRemoved(m_inset).adjusted(kLinePadding, 0, -kLinePadding, 0);
    m_edit->setGeometry(area.toAlignedRect().intersected(rect()));
}

bool TextView::inputShouldBeginEditing()
{
    // Without a delegate editing may always begin.
    TextViewDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textViewShouldBeginEditing(this);
}

void TextView::inputDidBeginEditing()
{
    // The delegate may delete this view, so the notification is posted only while it still exists.
    QPointer<TextView> alive(this);
    if (TextViewDelegate* delegate = m_delegate.get())
        delegate->textViewDidBeginEditing(this);
    if (alive)
        NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textViewTextDidBeginEditing, this);
}

bool TextView::inputShouldEndEditing()
{
    TextViewDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textViewShouldEndEditing(this);
}

void TextView::inputDidEndEditing()
{
    QPointer<TextView> alive(this);
    if (TextViewDelegate* delegate = m_delegate.get())
        delegate->textViewDidEndEditing(this);
    if (alive)
        NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textViewTextDidEndEditing, this);
}

void TextView::documentTextChanged()
{
    // Changes made by setText or setAttributedText were already taken by acceptText.
    if (m_settingText)
        return;
    const QString current = m_edit->toPlainText();
    if (current == m_acceptedText)
        return; // only the formats changed
    QString replacement;
    // Example: accepted "abc", now "abXc": the common prefix is 2 and suffix 1, so the range is
    // {2, 0} and the replacement "X".
    const TextRange range = changedRange(m_acceptedText, current, &replacement);

    QPointer<TextView> alive(this);
    // A replacement the keyboard type could not produce is refused before the delegate is asked.
    bool accepted = keyboardAccepts(m_keyboardType, replacement);
    if (accepted) {
        if (TextViewDelegate* delegate = m_delegate.get()) {
            accepted = delegate->textViewShouldChangeTextInRange(this, range, replacement);
            if (!alive)
                return;
            // The delegate's own text stands; this edit is neither accepted nor rolled back.
            if (m_edit->toPlainText() != current)
                return; // the delegate set the text itself while answering
        }
    }
    if (!accepted) {
        // The rollback goes through setTextSilently, so acceptText sees the same text and
        // announces nothing.
        setTextSilently(m_acceptedText);
        QTextCursor cursor = m_edit->textCursor();
        // The cursor goes to the end of the refused range in the restored text, clamped to its
        // length. Example: refusing the "X" above puts it at 2.
        cursor.setPosition(int(qMin(range.location + range.length, m_acceptedText.size())));
        m_edit->setTextCursor(cursor);
        return;
    }
    // textChanged goes out before the delegate hears of the change.
    acceptText(current);
    if (!alive)
        return;
    if (TextViewDelegate* delegate = m_delegate.get())
        delegate->textViewDidChange(this);
    if (!alive)
        return;
    NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textViewTextDidChange, this);
    if (alive)
        Q_EMIT textDidChange();
}

bool TextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            editorFocusIn(static_cast<QFocusEvent*>(event));
            // When focus-in was refused and the editor gave the focus away, the event is swallowed
            // so the editor does not act on a focus it no longer has.
            return !m_edit->hasFocus() && !isFirstResponder();
        }
        // Focus-out is not swallowed; the editor still handles it after the first-responder check.
        if (event->type() == QEvent::FocusOut)
            editorFocusOut(static_cast<QFocusEvent*>(event));
    } else if (watched == m_edit->viewport() && event->type() == QEvent::Wheel && !m_scrollEnabled) {
        // Left unaccepted, the wheel event travels on to the parents.
        event->ignore();
        return true;
    }
    return View::eventFilter(watched, event);
}

void TextView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutEditor();
}

void TextView::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    // A hide caused by the window system leaves editing running; only hides made by the program
    // end it.
    if (!event->spontaneous())
        inputHidden();
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    // The inset around the text belongs to the view too.
    if (isEnabled() && m_editable)
        becomeFirstResponder();
    // Accepted so a press in the inset does not travel on to the parent views.
    event->accept();
}
