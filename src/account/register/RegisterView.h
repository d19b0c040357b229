#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextFieldDelegate.h"

class Button;
class ImageView;
class Label;
class TextField;
struct Notification;

// The body of the verification form: phone number, SMS code with its code button, password with
// its clear and show buttons, the error panel, the OK button and, for the registration, the link
// back to the login. It fills the screen, lifts itself so that the OK button stays above the
// keyboard, and ends editing on a touch outside its controls. The screen sets the texts per flow.
class RegisterView : public View, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit RegisterView(QWidget* parent = nullptr);
    ~RegisterView() override;

    Button* dismissBtn() const { return m_dismissBtn; }
    Label* titleLab() const { return m_titleLab; }
    ImageView* promptImgView() const { return m_promptImgView; }
    Label* promptLab() const { return m_promptLab; }
    TextField* phoneTF() const { return m_phoneTF; }
    TextField* captchaTF() const { return m_captchaTF; }
    TextField* pswTF() const { return m_pswTF; }
    Button* okBtn() const { return m_okBtn; }
    Label* noAccount() const { return m_noAccount; }
    Button* loginBtn() const { return m_loginBtn; }
    Button* captchaBtn() const { return m_captchaBtn; }
    Button* showPswBtn() const { return m_showPswBtn; }
    Button* clearPswBtn() const { return m_clearPswBtn; }
    // The title's y while the error panel shows; it rests 45.5 lower while the panel is hidden.
    double titleLabY() const { return m_titleLabY; }

    void clearPswBtnClick();
    void showPswBtnClick();
    void keyboardWillChangeFrame(const Notification& notification);

    bool textFieldShouldReturn(TextField* textField) override;

    static constexpr double kTitleOffset = 45.5;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();

    Button* m_dismissBtn = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_promptImgView = nullptr;
    Label* m_promptLab = nullptr;
    TextField* m_phoneTF = nullptr;
    TextField* m_captchaTF = nullptr;
    TextField* m_pswTF = nullptr;
    Button* m_okBtn = nullptr;
    Label* m_noAccount = nullptr;
    Button* m_loginBtn = nullptr;
    Button* m_captchaBtn = nullptr;
    Button* m_showPswBtn = nullptr;
    Button* m_clearPswBtn = nullptr;
    double m_titleLabY = 0;
};
