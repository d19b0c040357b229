#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

class QPushButton;
class QVariantAnimation;

// The base of alerts and action sheets: a dimmed layer over a whole window with a panel of
// buttons on it. It is a child widget of the window, not a modal dialog with its own event loop,
// so the run loop (and the tests) keep going while it is up; the layer takes every touch, so the
// screen beneath cannot be used until a button is tapped. It stays above the soft keyboard.
//
// Buttons are numbered in the order they were added; each has a role (default, cancel,
// destructive) that decides its look and place. A tapped button tells the delegate and emits
// buttonClicked(), then the dialog goes away and deletes itself: create dialogs with new.
class DialogOverlay : public View
{
    Q_OBJECT
public:
    enum class ButtonRole { Default, Cancel, Destructive };
    enum class State { Hidden, Shown, Dismissing };
    Q_ENUM(State)

    ~DialogOverlay() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

    int numberOfButtons() const { return int(m_buttons.size()); }
    // The title of a button; empty for an index out of range.
    QString buttonTitleAtIndex(int index) const;
    ButtonRole buttonRoleAtIndex(int index) const;
    // Adds a button (before the dialog is shown) and returns its index.
    int addButtonWithTitle(const QString& title);
    int addButton(const QString& title, ButtonRole role);
    // The cancel button's index, or -1 when there is none.
    int cancelButtonIndex() const;
    // Makes the button at `index` the only cancel button (-1: none).
    void setCancelButtonIndex(int index);

    State state() const { return m_state; }
    // Shown and waiting for a tap (not yet going away).
    bool isShown() const { return m_state == State::Shown; }
    // The on-screen button of an index while the dialog is shown, for taps in tests; else null.
    QPushButton* buttonAtIndex(int index) const;
    // What a tap on the button does: the delegate and buttonClicked() hear of it, the dialog goes.
    void clickButtonAtIndex(int index);
    // Takes the dialog away in code, as if `index` had been chosen, without reporting a click;
    // only the dismissal is reported.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The panel (the rounded card of buttons) in the dialog's coordinates.
    virtual QRectF panelRect() const = 0;

    // Every dialog that is shown now, oldest first.
    static QList<DialogOverlay*> shownDialogs();

    static constexpr double kDimAlpha = 0.4;
    static constexpr int kAnimationMilliseconds = 250;

Q_SIGNALS:
    void buttonClicked(int index);
    void dismissed(int index);

protected:
    explicit DialogOverlay(QWidget* parent = nullptr);

    // Puts the dialog over the window of `view` (or `view` itself when it is a window).
    void presentOver(QWidget* view);
    // Builds the panel's widgets for the current buttons; called when the dialog is shown.
    virtual void buildPanel() = 0;
    // Places the panel for the dialog's current size and an appearance progress from 0 (gone) to 1.
    virtual void placePanel(qreal progress) = 0;
    // Reports to the delegate.
    virtual void notifyClicked(int index) {}
    virtual void notifyDismissed(int index) {}
    // A tap on the dimmed area outside the panel.
    virtual void tappedOutsidePanel() {}

    // A flat button for the button at `index`, child of `parent`, styled for its role.
    QPushButton* makeButton(int index, QWidget* parent, qreal fontSize, bool boldCancel);
    // The indices of the buttons that are not the cancel button, in order.
    QList<int> nonCancelIndices() const;
    void setButtonRoleAtIndex(int index, ButtonRole role);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct ButtonItem
    {
        QString title;
        ButtonRole role = ButtonRole::Default;
        QPointer<QPushButton> widget;
    };

    void animateTo(qreal progress, bool animated, std::function<void()> completion);
    void applyProgress(qreal progress);

    QString m_title;
    QString m_message;
    QList<ButtonItem> m_buttons;
    State m_state = State::Hidden;
    QPointer<QWidget> m_host;
    qreal m_progress = 0;
    QVariantAnimation* m_animation = nullptr;
    std::function<void()> m_animationCompletion;
    bool m_pressedOutside = false;
};
