/*
 * Turns a list of titled, styled actions into an AlertView or ActionSheet and runs the handler of
 * the tapped one. addAction collects actions until presentation. presentInView then adds one
 * button per action in the same order, so a button index is the action's index, and hands the
 * controller to the dialog as its child. The dialog's buttonClicked signal drives runAction, and a
 * controller is presented at most once.
 */
#include "platform/ui/dialogs/AlertController.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/AlertView.h"

#include <QApplication>

namespace {

// Cancel and Destructive map to the matching button roles; Default, and any other value, give the
// default role.
DialogOverlay::ButtonRole roleFor(AlertAction::Style style)
{
    switch (style) {
    case AlertAction::Style::Cancel:
        return DialogOverlay::ButtonRole::Cancel;
    case AlertAction::Style::Destructive:
        return DialogOverlay::ButtonRole::Destructive;
    case AlertAction::Style::Default:
        break;
    }
    return DialogOverlay::ButtonRole::Default;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style, QObject* parent)
    : QObject(parent)
    , m_title(title)
    , m_message(message)
    , m_style(style)
{
}

void AlertController::addAction(const AlertAction& action)
{
    if (m_presented) {
        qWarning() << "AlertController: action" << action.title << "added after presentation is ignored";
        return;
    }
    // Refused rather than appended, so at most one action ever carries the cancel style.
    if (action.style == AlertAction::Style::Cancel) {
        for (const AlertAction& existing : std::as_const(m_actions)) {
            if (existing.style == AlertAction::Style::Cancel) {
                qWarning() << "AlertController: only one cancel action;" << action.title << "is refused";
                return;
            }
        }
    }
    m_actions.append(action);
}

void AlertController::presentFrom(ViewController* presenter)
{
    QWidget* view = presenter && presenter->isViewLoaded() ? presenter->view() : nullptr;
    // With no loaded view, or a view that is itself a top-level window, the presenter's
    // presentation window is used (the key window when there is no presenter), falling back to the
    // application's active window.
    if (!view || view->window() == view) {
        Window* window = presenter ? presenter->presentationWindow() : Window::keyWindow();
        presentInView(window ? static_cast<QWidget*>(window) : QApplication::activeWindow());
        return;
    }
    presentInView(view);
}

void AlertController::presentInView(QWidget* view)
{
    if (m_presented)
        return;
    m_presented = true;
    DialogOverlay* dialog = nullptr;
    if (m_style == Style::Alert)
        dialog = new AlertView;
    else
        dialog = new ActionSheet;
    dialog->setTitle(m_title);
    dialog->setMessage(m_message);
    for (const AlertAction& action : std::as_const(m_actions))
        dialog->addButton(action.title, roleFor(action.style));
    // The controller lives as long as its dialog.
    setParent(dialog);
    m_dialog = dialog;
    // Connected before showing, so every tap reaches runAction with a button index that is also
    // the action index.
    connect(dialog, &DialogOverlay::buttonClicked, this, &AlertController::runAction);
    if (auto* alert = qobject_cast<AlertView*>(dialog))
        alert->showInView(view);
    else if (auto* sheet = qobject_cast<ActionSheet*>(dialog))
        sheet->showInView(view);
    if (!dialog->isShown())
        delete dialog; // there was no window to show it in; the controller goes with it
}

void AlertController::runAction(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    // A copy: the handler may take the dialog, and this controller with it, away.
    const std::function<void()> handler = m_actions.at(index).handler;
    if (handler)
        handler();
}
