#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextFieldDelegate.h"

class Button;
class ImageView;
class Label;
class TextField;
struct Notification;

// The body of the registration's last step: the avatar button under the title "完善信息", the
// error panel, the nickname row, the OK button and the link back to the login. It fills the
// screen, lifts itself so that the OK button stays above the keyboard, and ends editing on a touch
// outside its controls.
class PerfectInfoView : public View, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit PerfectInfoView(QWidget* parent = nullptr);
    ~PerfectInfoView() override;

    View* topView() const { return m_topView; }
    Button* dismissBtn() const { return m_dismissBtn; }
    Button* cameraBtn() const { return m_cameraBtn; }
    Label* titleLab() const { return m_titleLab; }
    ImageView* promptImgView() const { return m_promptImgView; }
    Label* promptLab() const { return m_promptLab; }
    TextField* nickNameTF() const { return m_nickNameTF; }
    Button* okBtn() const { return m_okBtn; }
    Button* loginBtn() const { return m_loginBtn; }
    // The top group's y while the error panel shows; it rests 45.5 lower while the panel is hidden.
    double topViewY() const { return m_topViewY; }

    void keyboardWillChangeFrame(const Notification& notification);
    bool textFieldShouldReturn(TextField* textField) override;

    static constexpr double kTopOffset = 45.5;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();

    View* m_topView = nullptr;
    Button* m_dismissBtn = nullptr;
    Button* m_cameraBtn = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_promptImgView = nullptr;
    Label* m_promptLab = nullptr;
    TextField* m_nickNameTF = nullptr;
    Button* m_okBtn = nullptr;
    Button* m_loginBtn = nullptr;
    double m_topViewY = 0;
};
