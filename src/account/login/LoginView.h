#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextFieldDelegate.h"

class Button;
class ImageView;
class Label;
class TextField;

// The body of the login screen: logo and title "用户登录", the error panel, the phone and password
// rows, the OK button, the three social-login buttons and the links to password reset and
// registration. It fills the screen and ends editing on a touch outside its controls; it does not
// move for the keyboard. The logo is found by its tag.
class LoginView : public View, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit LoginView(QWidget* parent = nullptr);

    Label* titleLab() const { return m_titleLab; }
    ImageView* promptImgView() const { return m_promptImgView; }
    Label* promptLab() const { return m_promptLab; }
    TextField* phoneTF() const { return m_phoneTF; }
    TextField* pswTF() const { return m_pswTF; }
    Button* okBtn() const { return m_okBtn; }
    Label* thirdPartyLab() const { return m_thirdPartyLab; }
    Button* wechatBtn() const { return m_wechatBtn; }
    Button* sinaBtn() const { return m_sinaBtn; }
    Button* qqBtn() const { return m_qqBtn; }
    Button* registerBtn() const { return m_registerBtn; }
    Button* forgetPswBtn() const { return m_forgetPswBtn; }
    // The logo image view (tag kLogoTag).
    ImageView* logoImgView();

    // The title's and the logo's y while the error panel shows, and how much lower both rest
    // while it is hidden.
    double titleLabY() const { return m_titleLabY; }
    double logoYPoint() const { return m_logoYPoint; }
    double titleOffset() const { return m_titleOffset; }

    bool textFieldShouldReturn(TextField* textField) override;

    static constexpr int kLogoTag = 101;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();

    Label* m_titleLab = nullptr;
    ImageView* m_promptImgView = nullptr;
    Label* m_promptLab = nullptr;
    TextField* m_phoneTF = nullptr;
    TextField* m_pswTF = nullptr;
    Button* m_okBtn = nullptr;
    Label* m_thirdPartyLab = nullptr;
    Button* m_wechatBtn = nullptr;
    Button* m_sinaBtn = nullptr;
    Button* m_qqBtn = nullptr;
    Button* m_registerBtn = nullptr;
    Button* m_forgetPswBtn = nullptr;
    double m_titleLabY = 0;
    double m_logoYPoint = 0;
    double m_titleOffset = 0;
};
