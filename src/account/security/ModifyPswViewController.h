#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextFieldDelegate.h"

#include <QPointer>

class ApiReply;
class Button;
class TextField;

// "修改密码": the current and the new password, both sent in transfer form as
// "UpdateUserPasswordByMD5"; only the server judges them. A link opens the password reset.
class ModifyPswViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit ModifyPswViewController(QObject* parent = nullptr);
    ~ModifyPswViewController() override;

    // ---- Actions -------------------------------------------------------------------------------
    void showPswBtnClick(Button* button);
    void clearPswBtnClick(Button* button);
    void okBtnClick();
    void forgetPswBtnClick();

    TextField* oldPswTF() const { return m_oldPswTF.data(); }
    TextField* theNewPswTF() const { return m_theNewPswTF.data(); }
    Button* okButton() const { return m_okButton; }
    Button* forgetButton() const { return m_forgetButton; }
    Button* showButton(int row) const;
    Button* clearButton(int row) const;

    static QString succeededText() { return QStringLiteral("修改密码成功"); }
    static QString failedText() { return QStringLiteral("网络异常"); }
    static constexpr int kCloseMilliseconds = 2500;

    bool textFieldShouldReturn(TextField* textField) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadNavigationBar();
    TextField* addRow(int row, double top);
    void changeDidArrive(const ApiReply& reply);
    TextField* fieldOfRow(int row) const;
    void leftBarButtonItemClick();

    QPointer<TextField> m_oldPswTF;
    QPointer<TextField> m_theNewPswTF;
    Button* m_okButton = nullptr;
    Button* m_forgetButton = nullptr;
    QList<Button*> m_showButtons;
    QList<Button*> m_clearButtons;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
    // The change went through and the screen is about to close: the old password is no longer the
    // one the fields hold, so another send could only be refused.
    bool m_changed = false;
    // The page whose touches end editing.
    QPointer<QObject> m_touchArea;
};
