/*
 * Holds what alerts and sheets share: the button list with its roles, the Hidden → Shown →
 * Dismissing lifecycle, the fade animation and the dimmed layer's touch handling. presentOver
 * reparents the overlay onto the host window, has the subclass build its panel and animates the
 * progress to 1. A tap goes through clickButtonAtIndex, which notifies, emits and then dismisses.
 * The end of the fade-out hides the overlay, reports the dismissal and deletes it.
 */
#include "platform/ui/dialogs/DialogOverlay.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/input/Keyboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVariantAnimation>

namespace {

// A dialog is in this list from presentOver until it starts dismissing or is destroyed.
QList<DialogOverlay*>& shownRegistry()
{
    static QList<DialogOverlay*> shown;
    return shown;
}

} // namespace

DialogOverlay::DialogOverlay(QWidget* parent)
    : View(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Alerts and sheets are drawn over the soft keyboard, as the phone draws them.
    setProperty(Keyboard::kAboveKeyboardProperty, true);
    hide();
}

DialogOverlay::~DialogOverlay() { shownRegistry().removeAll(this); }

QString DialogOverlay::buttonTitleAtIndex(int index) const { return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).title : QString(); }

DialogOverlay::ButtonRole DialogOverlay::buttonRoleAtIndex(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).role : ButtonRole::Default;
}

int DialogOverlay::addButtonWithTitle(const QString& title) { return addButton(title, ButtonRole::Default); }

int DialogOverlay::addButton(const QString& title, ButtonRole role)
{
    // At most one button has the cancel role; a later one is demoted to default but still
    // appended, so indices follow the order of calls.
    if (role == ButtonRole::Cancel && cancelButtonIndex() >= 0) {
        qWarning() << "DialogOverlay: a second cancel button" << title << "is kept as an ordinary one";
        role = ButtonRole::Default;
    }
    m_buttons.append({ title, role, {} });
    return int(m_buttons.size() - 1);
}

int DialogOverlay::cancelButtonIndex() const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).role == ButtonRole::Cancel)
            return int(i);
    }
    return -1;
}

void DialogOverlay::setCancelButtonIndex(int index)
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        ButtonItem& button = m_buttons[i];
        // An index of -1, or any index out of range, leaves no cancel button at all.
        if (i == index)
            button.role = ButtonRole::Cancel;
        else if (button.role == ButtonRole::Cancel)
            button.role = ButtonRole::Default;
    }
}

void DialogOverlay::setButtonRoleAtIndex(int index, ButtonRole role)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    // The cancel role goes through setCancelButtonIndex so that the previous cancel button is
    // demoted.
    if (role == ButtonRole::Cancel)
        setCancelButtonIndex(index);
    else
        m_buttons[index].role = role;
}

QList<int> DialogOverlay::nonCancelIndices() const
{
    QList<int> indices;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).role != ButtonRole::Cancel)
            indices.append(int(i));
    }
    return indices;
}

QPushButton* DialogOverlay::buttonAtIndex(int index) const
{
    if (m_state != State::Shown || index < 0 || index >= m_buttons.size())
        return nullptr;
    return m_buttons.at(index).widget.data();
}

QPushButton* DialogOverlay::makeButton(int index, QWidget* parent, qreal fontSize, bool boldCancel)
{
    ButtonItem& item = m_buttons[index];
    auto* button = new QPushButton(item.title, parent);
    button->setObjectName(QStringLiteral("dialogButton%1").arg(index));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    const QColor color = item.role == ButtonRole::Destructive ? SystemColors::kDestructive : SystemColors::kTint;
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { background: rgba(0, 0, 0, 24); }")
                              .arg(color.name()));
    button->setFont(boldCancel && item.role == ButtonRole::Cancel ? SystemFont::boldOfSize(fontSize) : SystemFont::ofSize(fontSize));
    // The index is captured by value, and a click goes through clickButtonAtIndex, so its state
    // and range checks apply.
    connect(button, &QPushButton::clicked, this, [this, index] { clickButtonAtIndex(index); });
    item.widget = button;
    return button;
}

void DialogOverlay::presentOver(QWidget* view)
{
    if (m_state != State::Hidden)
        return;
    QWidget* host = view ? view->window() : nullptr;
    if (!host) {
        qWarning() << "DialogOverlay: no window to show" << m_title << m_message << "in";
        return;
    }
    m_host = host;
    // The overlay covers the whole window; its geometry is set before buildPanel so that
    // subclasses can size text to the window's height.
    setParent(host);
    setGeometry(host->rect());
    host->installEventFilter(this);
    buildPanel();
    m_state = State::Shown;
    shownRegistry().append(this);
    // Progress 0 is applied before the first show, so the panel is never drawn in its final state
    // for a frame.
    applyProgress(0);
    QWidget::show();
    raise();
    animateTo(1, true, {});
}

void DialogOverlay::clickButtonAtIndex(int index)
{
    if (m_state != State::Shown || index < 0 || index >= m_buttons.size())
        return;
    // The delegate may delete the dialog; the guard keeps the signal and the dismissal from
    // touching a destroyed object.
    QPointer<DialogOverlay> alive(this);
    notifyClicked(index);
    if (!alive)
        return;
    Q_EMIT buttonClicked(index);
    if (alive)
        dismissWithClickedButtonIndex(index, true);
}

void DialogOverlay::dismissWithClickedButtonIndex(int index, bool animated)
{
    if (m_state != State::Shown)
        return;
    m_state = State::Dismissing;
    // Removed from the registry at once, so shownDialogs no longer lists a fading dialog; a second
    // dismiss or click fails the state check.
    shownRegistry().removeAll(this);
    animateTo(0, animated, [this, index] {
        QWidget::hide();
        // The report and the dismissed signal come after the fade, once the overlay is hidden; the
        // guard again covers a receiver that deletes the dialog.
        QPointer<DialogOverlay> alive(this);
        notifyDismissed(index);
        if (!alive)
            return;
        Q_EMIT dismissed(index);
        if (alive)
            deleteLater();
    });
}

QList<DialogOverlay*> DialogOverlay::shownDialogs() { return shownRegistry(); }

void DialogOverlay::animateTo(qreal progress, bool animated, std::function<void()> completion)
{
    // Created once and reused. Each call stops the running animation and replaces the pending
    // completion, and the new animation starts from the current progress, so a dismiss during the
    // appear fade reverses from where it was.
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(kAnimationMilliseconds);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { applyProgress(value.toReal()); });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            applyProgress(m_animation->endValue().toReal());
            // The completion is taken out before it runs, so one that starts a new animation is
            // neither overwritten nor run twice.
            if (auto done = std::exchange(m_animationCompletion, {}))
                done();
        });
    }
    m_animation->stop();
    m_animationCompletion = std::move(completion);
    if (!animated) {
        applyProgress(progress);
        if (auto done = std::exchange(m_animationCompletion, {}))
            done();
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(progress);
    m_animation->start();
}

void DialogOverlay::applyProgress(qreal progress)
{
    m_progress = progress;
    placePanel(progress);
    update();
}

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_state != State::Hidden) {
        setGeometry(m_host->rect());
        placePanel(m_progress);
    }
    return View::eventFilter(watched, event);
}

void DialogOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QColor dim = SystemColors::kDimming;
    // Example: at full progress the alpha is qRound(255 × 0.4 × 1) = 102; at progress 0.5 it is
    // 51.
    dim.setAlpha(qRound(255 * kDimAlpha * m_progress));
    painter.fillRect(rect(), dim);
}

void DialogOverlay::mousePressEvent(QMouseEvent* event)
{
    // The dimmed layer swallows touches: nothing beneath reacts while the dialog is up.
    m_pressedOutside = !panelRect().contains(event->position());
    event->accept();
}

void DialogOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only a press and a release both outside the panel count as a tap outside; the flag is reset
    // on every release.
    const bool outside = std::exchange(m_pressedOutside, false) && !panelRect().contains(event->position());
    if (outside && m_state == State::Shown)
        tappedOutsidePanel();
}
