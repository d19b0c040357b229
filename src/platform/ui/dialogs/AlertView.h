#pragma once

#include "platform/ui/dialogs/AlertViewDelegate.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QStringList>

class QLabel;

// An alert: a title, a message and buttons on a card in the middle of the window, over a dimmed
// screen. Button indices follow the phone's convention: the cancel button, when there is one, is
// index 0 and the other buttons follow in the order given; without a cancel button the others
// start at 0. Two buttons stand side by side (cancel on the left); one or more than two are
// stacked, the cancel button at the bottom. The tag (View::tag) tells a screen's alerts apart.
//
//     auto* alert = new AlertView({}, "请更新新版本", this, "取消", {"确定"});
//     alert->setTag(101);
//     alert->show();
class AlertView : public DialogOverlay
{
    Q_OBJECT
public:
    explicit AlertView(QWidget* parent = nullptr);
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate, const QString& cancelButtonTitle,
        const QStringList& otherButtonTitles = {}, QWidget* parent = nullptr);

    AlertViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AlertViewDelegate* delegate) { m_delegate.reset(delegate); }
    // The first button that is not the cancel button, or -1.
    int firstOtherButtonIndex() const;

    // Shows the alert in the key window (the application's main window).
    void show();
    // Shows it in the window of `view`.
    void showInView(QWidget* view);

    QRectF panelRect() const override;

    // The alerts that are shown now, oldest first; the last one is on top.
    static QList<AlertView*> visibleAlerts();

    static constexpr qreal kPanelWidth = 270;
    static constexpr qreal kButtonHeight = 44;

protected:
    void buildPanel() override;
    void placePanel(qreal progress) override;
    void notifyClicked(int index) override;
    void notifyDismissed(int index) override;

private:
    QList<int> buttonOrder() const;
    bool buttonsSideBySide() const;

    DelegatePointer<AlertViewDelegate> m_delegate;
    View* m_panel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    qreal m_panelHeight = 0;
};
