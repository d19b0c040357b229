/*
 * Lays out an alert card centred in its window and reports to its delegate. Buttons are added
 * through DialogOverlay. When the overlay is presented, buildPanel creates the labels and buttons
 * once and sizes the text to what the window's height leaves over. placePanel re-centres the card
 * and fades it with the appearance progress.
 */
#include "platform/ui/dialogs/AlertView.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr qreal kTextInset = 16;
constexpr qreal kTextTop = 20;
constexpr qreal kTextBottom = 20;
constexpr qreal kTitleMessageGap = 4;
constexpr qreal kHairline = 0.5;
constexpr qreal kScreenMargin = 20;

// Plain text keeps markup in titles from being interpreted; word wrap lets heightForWidth give the
// wrapped height used for layout.
QLabel* makeLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void addHairline(QWidget* parent, const QRectF& frame)
{
    auto* line = new View(frame, parent);
    line->setBackgroundColor(SystemColors::kHairline);
}

} // namespace

AlertView::AlertView(QWidget* parent)
    : DialogOverlay(parent)
{
    setObjectName(QStringLiteral("alertView"));
}

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate, const QString& cancelButtonTitle,
    const QStringList& otherButtonTitles, QWidget* parent)
    : AlertView(parent)
{
    setTitle(title);
    setMessage(message);
    setDelegate(delegate);
    // Added before the other buttons, so a given cancel button takes index 0.
    if (!cancelButtonTitle.isEmpty())
        addButton(cancelButtonTitle, ButtonRole::Cancel);
    for (const QString& other : otherButtonTitles)
        addButtonWithTitle(other);
}

int AlertView::firstOtherButtonIndex() const
{
    const QList<int> others = nonCancelIndices();
    return others.isEmpty() ? -1 : others.first();
}

void AlertView::show()
{
    QWidget* window = Window::keyWindow();
    // Without a key window the active window is used; with neither, presentOver only logs a
    // warning and the alert stays hidden.
    showInView(window ? window : QApplication::activeWindow());
}

void AlertView::showInView(QWidget* view) { presentOver(view); }

QRectF AlertView::panelRect() const { return m_panel ? QRectF(m_panel->geometry()) : QRectF(); }

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> alerts;
    for (DialogOverlay* dialog : shownDialogs()) {
        if (auto* alert = qobject_cast<AlertView*>(dialog))
            alerts.append(alert);
    }
    return alerts;
}

// Exactly two buttons go side by side, whether or not one of them is the cancel button.
bool AlertView::buttonsSideBySide() const { return numberOfButtons() == 2; }

// The on-screen order of button indices. Example: cancel at 0 with others 1 and 2 gives [1, 2, 0],
// stacked with cancel at the bottom; cancel at 0 with one other gives [0, 1], cancel in the left
// slot.
QList<int> AlertView::buttonOrder() const
{
    QList<int> order = nonCancelIndices();
    const int cancel = cancelButtonIndex();
    if (cancel >= 0) {
        if (buttonsSideBySide())
            order.prepend(cancel);
        else
            order.append(cancel);
    }
    return order;
}

void AlertView::buildPanel()
{
    m_panel = new View(this);
    m_panel->setObjectName(QStringLiteral("alertPanel"));
    m_panel->setBackgroundColor(SystemColors::kBarBackground);
    m_panel->setCornerRadius(13);
    m_panel->setClipsToBounds(true);

    const qreal textWidth = kPanelWidth - 2 * kTextInset;
    // Example: in an 800-pixel-high window with three stacked buttons, buttonsHeight is 132 and
    // textRoom is 800 − 40 − 132 − 20 − 20 = 588. height() is the window's height here because
    // presentOver sizes the overlay before calling buildPanel.
    const qreal buttonsHeight = buttonsSideBySide() ? kButtonHeight : kButtonHeight * numberOfButtons();
    // A message too long for the window is cut rather than pushing the buttons off the screen.
    const qreal textRoom = qMax<qreal>(0, height() - 2 * kScreenMargin - buttonsHeight - kTextTop - kTextBottom);

    qreal y = 0;
    // Without a title or a message no text margins are added, and the buttons start at the top of
    // the card.
    if (!title().isEmpty() || !message().isEmpty()) {
        y = kTextTop;
        if (!title().isEmpty()) {
            m_titleLabel = makeLabel(title(), SystemFont::boldOfSize(17), m_panel);
            m_titleLabel->setObjectName(QStringLiteral("alertTitle"));
            const qreal h = qMin<qreal>(m_titleLabel->heightForWidth(int(textWidth)), textRoom);
            m_titleLabel->setGeometry(QRectF(kTextInset, y, textWidth, h).toRect());
            y += h;
        }
        if (!message().isEmpty()) {
            if (m_titleLabel)
                y += kTitleMessageGap;
            m_messageLabel = makeLabel(message(), SystemFont::ofSize(13), m_panel);
            m_messageLabel->setObjectName(QStringLiteral("alertMessage"));
            // The message gets only what the title and gap left of textRoom (y − kTextTop is the
            // text used so far), and never a negative height.
            const qreal h = qMax<qreal>(0, qMin<qreal>(m_messageLabel->heightForWidth(int(textWidth)), textRoom - (y - kTextTop)));
            m_messageLabel->setGeometry(QRectF(kTextInset, y, textWidth, h).toRect());
            y += h;
        }
        y += kTextBottom;
    }

    const QList<int> order = buttonOrder();
    if (buttonsSideBySide()) {
        addHairline(m_panel, QRectF(0, y, kPanelWidth, kHairline));
        addHairline(m_panel, QRectF(kPanelWidth / 2, y, kHairline, kButtonHeight));
        for (int slot = 0; slot < 2; ++slot) {
            QPushButton* button = makeButton(order.at(slot), m_panel, 17, true);
            button->setGeometry(QRectF(slot * kPanelWidth / 2, y, kPanelWidth / 2, kButtonHeight).toRect());
        }
        y += kButtonHeight;
    } else {
        for (int index : order) {
            addHairline(m_panel, QRectF(0, y, kPanelWidth, kHairline));
            QPushButton* button = makeButton(index, m_panel, 17, true);
            button->setGeometry(QRectF(0, y, kPanelWidth, kButtonHeight).toRect());
            y += kButtonHeight;
        }
    }
    m_panelHeight = y;
}

void AlertView::placePanel(qreal progress)
{
    if (!m_panel)
        return;
    // Re-centred on every call, so a window resize forwarded by DialogOverlay keeps the card in
    // the middle; the card fades with progress but does not move.
    m_panel->setFrame(QRectF((width() - kPanelWidth) / 2, (height() - m_panelHeight) / 2, kPanelWidth, m_panelHeight));
    m_panel->setAlpha(progress);
}

void AlertView::notifyClicked(int index)
{
    if (AlertViewDelegate* delegate = m_delegate.get())
        delegate->alertViewClickedButtonAtIndex(this, index);
}

void AlertView::notifyDismissed(int index)
{
    if (AlertViewDelegate* delegate = m_delegate.get())
        delegate->alertViewDidDismissWithButtonIndex(this, index);
}
