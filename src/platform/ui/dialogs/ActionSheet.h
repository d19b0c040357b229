#pragma once

#include "platform/ui/dialogs/ActionSheetDelegate.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QStringList>

class QLabel;

// A sheet of choices that slides up from the bottom of the window over a dimmed screen: an
// optional title (and message), the choices on one card and the cancel button on its own card
// below. Indices follow the phone's convention: destructive button first, then the others in the
// order given, the cancel button last. A tap on the dimmed area counts as a tap on the cancel
// button when there is one.
//
//     auto* sheet = new ActionSheet({}, this, "取消", {}, {"拍照", "从相册选择"});
//     sheet->showInView(view());
class ActionSheet : public DialogOverlay
{
    Q_OBJECT
public:
    explicit ActionSheet(QWidget* parent = nullptr);
    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
        const QStringList& otherButtonTitles, QWidget* parent = nullptr);

    ActionSheetDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { m_delegate.reset(delegate); }
    int destructiveButtonIndex() const;
    // Makes the button at `index` the only destructive one (-1: none).
    void setDestructiveButtonIndex(int index);
    int firstOtherButtonIndex() const;

    // Shows the sheet at the bottom of the window of `view`.
    void showInView(QWidget* view);

    QRectF panelRect() const override;

    static QList<ActionSheet*> visibleSheets();

    static constexpr qreal kMargin = 10;
    static constexpr qreal kButtonHeight = 57;
    static constexpr qreal kCancelGap = 8;

protected:
    void buildPanel() override;
    void placePanel(qreal progress) override;
    void notifyClicked(int index) override;
    void notifyDismissed(int index) override;
    void tappedOutsidePanel() override;

private:
    DelegatePointer<ActionSheetDelegate> m_delegate;
    // Holds both cards; slides as one.
    QWidget* m_sheet = nullptr;
    qreal m_sheetHeight = 0;
};
