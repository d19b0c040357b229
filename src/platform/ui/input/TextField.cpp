/*
 * A one-line input built from a QLineEdit and a clear button, both children of the field, plus
 * optional left and right views; layoutContent places them and reruns whenever size, text, editing
 * state or a mode changes. Each user edit reaches editorTextEdited, which diffs it against
 * m_acceptedText, filters it by keyboard kind and delegate, then either reverts the editor or
 * stores the new baseline, applies the length limit and announces the change. The editor's focus
 * and return-key events come through eventFilter. Every delegate call-out is guarded by a QPointer
 * because the delegate may destroy the field while answering.
 */
#include "platform/ui/input/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/input/TextInputNotifications.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The clear button is a 19-point square kept 5 points from the field's right edge, or from the
// right view's left edge; a shake swings at most 10 points and makes 4 full swings.
constexpr int kClearButtonSize = 19;
constexpr int kClearButtonRightMargin = 5;
constexpr qreal kShakeAmplitude = 10;
constexpr int kShakeSwings = 4;

// The grey disc with a white cross of the phone's clear button, drawn at twice the resolution.
QIcon clearButtonIcon()
{
    // The pixmap is 28 by 28 pixels but, at device pixel ratio 2, is painted in 14-by-14 logical
    // coordinates; the cross lines are inset 4.5 points from each side of the disc.
    constexpr int kSide = 14;
    QPixmap pixmap(kSide * 2, kSide * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColors::kClearButton);
    painter.drawEllipse(QRectF(0, 0, kSide, kSide));
    painter.setPen(QPen(SystemColors::kLabelOnTint, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.5, 4.5), QPointF(kSide - 4.5, kSide - 4.5));
    painter.drawLine(QPointF(kSide - 4.5, 4.5), QPointF(4.5, kSide - 4.5));
    return QIcon(pixmap);
}

} // namespace

TextField::TextField(QWidget* parent)
    : View(parent)
{
    build();
}

TextField::TextField(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    build();
}

// The editor is deleted only later, by QObject's child cleanup after this destructor has run, so
// the filter is removed first and events the editor sends while dying never reach
// TextField::eventFilter.
TextField::~TextField() { m_edit->removeEventFilter(this); }

void TextField::build()
{
    // The editor has no frame and a transparent base, so the field's own background shows through;
    // it is the focus proxy, so focusing the field focuses it. textEdited fires only for user
    // edits, which is why setText stays silent.
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setFrame(false);
    m_edit->setTextMargins(0, 0, 0, 0);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SystemColors::kLabel);
    palette.setColor(QPalette::PlaceholderText, SystemColors::kPlaceholderText);
    m_edit->setPalette(palette);
    m_edit->setFont(SystemFont::ofSize(kDefaultFontSize));
    m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &TextField::editorTextEdited);
    setFocusProxy(m_edit);
    // A child made inside a view already on screen stays hidden unless shown.
    m_edit->show();

    // The button takes no focus, so tapping it leaves the editor focused; it stays hidden until
    // layoutContent finds its mode satisfied and the text non-empty.
    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setIcon(clearButtonIcon());
    m_clearButton->setIconSize(QSize(14, 14));
    m_clearButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, &TextField::clearButtonTapped);

    attachEditor(this, m_edit);
    // Runs last because it places both children.
    layoutContent();
}

QString TextField::text() const { return m_edit->text(); }

void TextField::setText(const QString& text)
{
    m_edit->setText(text);
    // The baseline is read back from the editor rather than taken from the argument, so the next
    // user edit is diffed against exactly what the editor holds; layout follows because the clear
    // button depends on whether text is present.
    m_acceptedText = m_edit->text();
    layoutContent();
}

QString TextField::placeholder() const { return m_edit->placeholderText(); }

void TextField::setPlaceholder(const QString& placeholder) { m_edit->setPlaceholderText(placeholder); }

QColor TextField::placeholderColor() const { return m_edit->palette().color(QPalette::PlaceholderText); }

void TextField::setPlaceholderColor(const QColor& color)
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    m_edit->setPalette(palette);
}

QFont TextField::textFont() const { return m_edit->font(); }

void TextField::setTextFont(const QFont& font) { m_edit->setFont(font); }

void TextField::setFontSize(qreal points) { setTextFont(SystemFont::ofSize(points)); }

QColor TextField::textColor() const { return m_edit->palette().color(QPalette::Text); }

void TextField::setTextColor(const QColor& color)
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, color);
    m_edit->setPalette(palette);
}

Qt::Alignment TextField::textAlignment() const { return m_edit->alignment() & Qt::AlignHorizontal_Mask; }

void TextField::setTextAlignment(Qt::Alignment alignment) { m_edit->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter); }

bool TextField::isSecureTextEntry() const { return m_edit->echoMode() == QLineEdit::Password; }

void TextField::setSecureTextEntry(bool secure)
{
    // The caret position is saved and restored around the echo-mode change, so toggling visibility
    // leaves the caret where it was.
    const int cursor = m_edit->cursorPosition();
    m_edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setCursorPosition(cursor);
}

void TextField::toggleSecureTextEntry() { setSecureTextEntry(!isSecureTextEntry()); }

void TextField::setClearButtonMode(ViewMode mode)
{
    m_clearButtonMode = mode;
    layoutContent();
}

void TextField::setLeftView(QWidget* view) { adoptAccessory(m_leftView, view); }

void TextField::setLeftViewMode(ViewMode mode)
{
    m_leftViewMode = mode;
    layoutContent();
}

void TextField::setRightView(QWidget* view) { adoptAccessory(m_rightView, view); }

void TextField::setRightViewMode(ViewMode mode)
{
    m_rightViewMode = mode;
    layoutContent();
}

void TextField::adoptAccessory(QPointer<QWidget>& slot, QWidget* view)
{
    // Re-adopting the current view returns here; otherwise the view being adopted would be
    // scheduled for deletion.
    if (slot == view)
        return;
    if (slot) {
        // The old view is hidden at once but deleted only later, so code still holding it in this
        // event is not left with a dangling pointer; passing null just removes the view.
        slot->hide();
        slot->deleteLater();
    }
    slot = view;
    if (view)
        view->setParent(this);
    layoutContent();
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case KeyboardType::ASCIICapable:
        hints = Qt::ImhLatinOnly | Qt::ImhPreferLatin;
        break;
    case KeyboardType::NumberPad:
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::PhonePad:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Default:
        break;
    }
    m_edit->setInputMethodHints(hints);
}

void TextField::setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }

// A negative length stores an invalid QVariant, so textLengthLimit reports -1.
void TextField::limitTextLength(int length) { setProperty(kLimitTextLengthKey, length < 0 ? QVariant() : QVariant(length)); }

int TextField::textLengthLimit() const
{
    const QVariant limit = property(kLimitTextLengthKey);
    return limit.isValid() ? limit.toInt() : -1;
}

void TextField::textFieldTextLengthLimit(TextField* textField)
{
    // A null argument means this field; nothing changes when there is no limit or the text already
    // fits.
    TextField* target = textField ? textField : this;
    const int limit = target->textLengthLimit();
    if (limit < 0)
        return;
    const QString text = target->m_edit->text();
    const QString cut = truncatedToCharacters(text, limit);
    if (cut == text)
        return;
    const int cursor = target->m_edit->cursorPosition();
    target->m_edit->setText(cut);
    // The caret is clamped to the cut text: a caret at 8 with text cut to 5 characters lands at 5.
    // The baseline is updated so the next edit is diffed against the cut text; announcing is left
    // to the caller.
    target->m_edit->setCursorPosition(qMin(cursor, int(cut.size())));
    target->m_acceptedText = cut;
}

QString TextField::truncatedToCharacters(const QString& text, int limit)
{
    if (limit < 0)
        return text;
    // Each toNextBoundary step advances one user-perceived character. If the text runs out before
    // the limit (-1), it is returned whole. For "héllo" with limit 3, end reaches 3 and the result
    // is "hél"; with limit 0 the loop never runs and the result is empty.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int count = 0; count < limit; ++count) {
        end = graphemes.toNextBoundary();
        if (end < 0)
            return text;
    }
    return text.left(end);
}

void TextField::shake()
{
    // The animation is made on first use. The offset is a sine making kShakeSwings cycles under an
    // amplitude that falls linearly to zero: at progress 0.0625, sin(π/2) is 1 and the amplitude
    // 9.375, so the offset is 9.
    if (!m_shake) {
        m_shake = new QVariantAnimation(this);
        m_shake->setDuration(kShakeMilliseconds);
        m_shake->setStartValue(0.0);
        m_shake->setEndValue(1.0);
        // Offsets are applied relative to wherever the field is, so a frame set meanwhile stays.
        connect(m_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const qreal progress = value.toReal();
            const int offset = qRound(kShakeAmplitude * (1 - progress) * std::sin(progress * 2 * M_PI * kShakeSwings));
            // Only the difference from the previous offset is applied, so moves made by others
            // during the shake are kept.
            move(pos() + QPoint(offset - m_shakeOffset, 0));
            m_shakeOffset = offset;
        });
        connect(m_shake, &QVariantAnimation::finished, this, [this] { move(pos() - QPoint(std::exchange(m_shakeOffset, 0), 0)); });
    }
    // stop() does not emit finished, so the leftover offset is undone by hand before a restart
    // begins from rest.
    m_shake->stop();
    move(pos() - QPoint(std::exchange(m_shakeOffset, 0), 0));
    m_shake->start();
}

bool TextField::isShaking() const { return m_shake && m_shake->state() == QAbstractAnimation::Running; }

bool TextField::inputShouldBeginEditing()
{
    TextFieldDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textFieldShouldBeginEditing(this);
}

void TextField::inputDidBeginEditing()
{
    // Layout comes first because WhileEditing and UnlessEditing depend on first-responder state.
    // The delegate, the notification and the signal follow in that order, and each runs only while
    // the field still exists.
    layoutContent();
    QPointer<TextField> alive(this);
    if (TextFieldDelegate* delegate = m_delegate.get())
        delegate->textFieldDidBeginEditing(this);
    if (!alive)
        return;
    NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textFieldTextDidBeginEditing, this);
    if (alive)
        Q_EMIT editingDidBegin();
}

bool TextField::inputShouldEndEditing()
{
    TextFieldDelegate* delegate = m_delegate.get();
    return !delegate || delegate->textFieldShouldEndEditing(this);
}

void TextField::inputDidEndEditing()
{
    layoutContent();
    QPointer<TextField> alive(this);
    if (TextFieldDelegate* delegate = m_delegate.get())
        delegate->textFieldDidEndEditing(this);
    if (!alive)
        return;
    NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textFieldTextDidEndEditing, this);
    if (alive)
        Q_EMIT editingDidEnd();
}

void TextField::editorTextEdited()
{
    // An edit that leaves the text equal to the baseline, such as an undo back to it, is neither
    // filtered nor announced.
    const QString current = m_edit->text();
    if (current == m_acceptedText)
        return;
    QString replacement;
    const TextRange range = changedRange(m_acceptedText, current, &replacement);

    bool accepted = keyboardAccepts(m_keyboardType, replacement);
    if (accepted) {
        if (TextFieldDelegate* delegate = m_delegate.get()) {
            QPointer<TextField> alive(this);
            // Only edits whose replacement the keyboard kind accepts are put to the delegate.
            accepted = delegate->textFieldShouldChangeCharactersInRange(this, range, replacement);
            if (!alive)
                return;
            // A delegate that set the text itself while answering has decided what the text is.
            if (m_edit->text() != current)
                return;
        }
    }
    if (!accepted) {
        m_edit->setText(m_acceptedText);
        // On refusal the editor goes back to the baseline, with the caret at the end of the
        // changed range, clamped to the baseline's length.
        m_edit->setCursorPosition(int(qMin(range.location + range.length, m_acceptedText.size())));
        return;
    }
    m_acceptedText = current;
    textFieldTextLengthLimit(this);
    announceChange();
}

void TextField::clearButtonTapped()
{
    QPointer<TextField> alive(this);
    // Becoming first responder may be refused, or may destroy the field, hence the check after it.
    if (!isFirstResponder())
        becomeFirstResponder();
    if (!alive)
        return;
    if (TextFieldDelegate* delegate = m_delegate.get(); delegate && !delegate->textFieldShouldClear(this))
        return;
    // Clearing skips the keyboard filter and the should-change question; only textFieldShouldClear
    // can veto it, and clearing an empty field announces nothing.
    if (!alive || m_edit->text().isEmpty())
        return;
    m_edit->setText(QString());
    m_acceptedText.clear();
    announceChange();
}

void TextField::returnKeyPressed()
{
    QPointer<TextField> alive(this);
    TextFieldDelegate* delegate = m_delegate.get();
    // With no delegate the return key always counts; editingDidEndOnExit is the only effect, and
    // editing itself does not end here.
    const bool shouldReturn = !delegate || delegate->textFieldShouldReturn(this);
    if (alive && shouldReturn)
        Q_EMIT editingDidEndOnExit();
}

void TextField::announceChange()
{
    // Layout reruns because the clear button's visibility depends on the text being non-empty.
    layoutContent();
    QPointer<TextField> alive(this);
    Q_EMIT editingChanged();
    if (alive)
        NotificationCenter::defaultCenter()->postNotification(TextInputNotifications::textFieldTextDidChange, this);
}

bool TextField::modeShows(ViewMode mode) const
{
    switch (mode) {
    case ViewMode::Always:
        return true;
    case ViewMode::WhileEditing:
        return isFirstResponder();
    case ViewMode::UnlessEditing:
        return !isFirstResponder();
    case ViewMode::Never:
        break;
    }
    // Never yields false.
    return false;
}

void TextField::layoutContent()
{
    // Views are placed at their own size. For example, with width 200, a 30-point right view and
    // the clear button shown, right becomes 170 and then 146, so with no left view the editor
    // spans 0 to 146; the width is clamped at 0 when the accessories overlap.
    int left = 0;
    int right = width();
    if (m_leftView) {
        const bool shown = modeShows(m_leftViewMode);
        m_leftView->setVisible(shown);
        if (shown) {
            m_leftView->move(0, (height() - m_leftView->height()) / 2);
            left = m_leftView->width();
        }
    }
    if (m_rightView) {
        const bool shown = modeShows(m_rightViewMode);
        m_rightView->setVisible(shown);
        if (shown) {
            right -= m_rightView->width();
            m_rightView->move(right, (height() - m_rightView->height()) / 2);
        }
    }
    const bool clearShown = modeShows(m_clearButtonMode) && !m_edit->text().isEmpty();
    m_clearButton->setVisible(clearShown);
    if (clearShown) {
        right -= kClearButtonSize + kClearButtonRightMargin;
        m_clearButton->setGeometry(right, (height() - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize);
        m_clearButton->raise();
    }
    m_edit->setGeometry(left, 0, qMax(0, right - left), height());
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            editorFocusIn(static_cast<QFocusEvent*>(event));
            // A refused focus has already gone elsewhere; the editor need not hear of it.
            return !m_edit->hasFocus() && !isFirstResponder();
        case QEvent::FocusOut:
            editorFocusOut(static_cast<QFocusEvent*>(event));
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and Enter are consumed, so the editor never sees them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                returnKeyPressed();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return View::eventFilter(watched, event);
}

void TextField::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutContent();
}

void TextField::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    // Only hides the program causes, of this field or of an ancestor, count; spontaneous hides
    // come from the window system.
    if (!event->spontaneous())
        inputHidden();
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    // A tap anywhere on the field (its padding, a left view that ignores touches) begins editing.
    if (isEnabled())
        becomeFirstResponder();
    // Accepting the press keeps it from propagating to the parent.
    event->accept();
}
