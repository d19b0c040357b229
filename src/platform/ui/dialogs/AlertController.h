#pragma once

#include "platform/ui/dialogs/AlertAction.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DialogOverlay;
class ViewController;

// An alert or an action sheet described by its actions, each with its own handler. Presented,
// it shows an AlertView (alert style) or an ActionSheet (sheet style) with the actions in the
// order they were added (the cancel-style action on the left of two, at the bottom of more, on
// its own card in a sheet), and runs the handler of the tapped action. The controller belongs to
// the dialog on screen and goes with it.
//
//     auto* alert = new AlertController("提示", "确定退出当前账号？", AlertController::Style::Alert);
//     alert->addAction(AlertAction::actionWithTitle("取消", AlertAction::Style::Cancel));
//     alert->addAction(AlertAction::actionWithTitle("确定", AlertAction::Style::Default, [this] { exitLoginRequest(); }));
//     alert->presentFrom(this);
class AlertController : public QObject
{
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };

    AlertController(const QString& title, const QString& message, Style style, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }

    // Actions added after presentation are ignored. A second cancel-style action is refused.
    void addAction(const AlertAction& action);
    QList<AlertAction> actions() const { return m_actions; }

    // Shows the dialog in the window of the presenting screen's view.
    void presentFrom(ViewController* presenter);
    void presentInView(QWidget* view);
    // The dialog on screen (its button indices are the action indices); null before presentation
    // and once it has gone.
    DialogOverlay* dialog() const { return m_dialog.data(); }

private:
    void runAction(int index);

    QString m_title;
    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    QPointer<DialogOverlay> m_dialog;
    bool m_presented = false;
};
