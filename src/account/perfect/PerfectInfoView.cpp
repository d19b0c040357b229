/*
 * Lays out the full-screen body of the registration's last step once, then keeps its OK button
 * above the keyboard. The constructor builds every control and only then subscribes to keyboard
 * frame changes; the destructor drops that subscription. The controller reaches the controls
 * through the getters and moves the top group itself. A keyboard change lifts the whole view by
 * however far the OK button would sit under the keyboard, and a touch on the background ends
 * editing.
 */
#include "account/perfect/PerfectInfoView.h"

#include "account/form/AccountFormParts.h"
#include "core/style/Palette.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

using namespace AccountFormParts;

PerfectInfoView::PerfectInfoView(QWidget* parent)
    : View(Screen::bounds(), parent)
{
    setObjectName(QStringLiteral("PerfectInfoView"));
    build();
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& n) { keyboardWillChangeFrame(n); });
}

PerfectInfoView::~PerfectInfoView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void PerfectInfoView::build()
{
    const double w = Screen::width();
    const double h = Screen::height();
    // Narrow screens (under 375 wide) start the form higher. The top group first rests kTopOffset
    // lower, at 105.5 or 173, which is where it sits while the error panel is hidden.
    m_topViewY = w < 375 ? 60 : 127.5;
    addBackground(this);

    m_dismissBtn = new Button(QRectF(10, 37, 15, 15), this);
    m_dismissBtn->setObjectName(QStringLiteral("dismissBtn"));
    m_dismissBtn->setImage(ImageLibrary::named(QStringLiteral("dismiss_btn.png")));

    // The group's y while the panel is hidden. The controller lifts it to m_topViewY when the
    // panel shows.
    m_topView = new View(QRectF(0, m_topViewY + kTopOffset, w, 119), this);
    m_topView->setObjectName(QStringLiteral("topView"));
    m_titleLab = addLabel(m_topView, QRectF(0, 0, w, 19), QStringLiteral("完善信息"), 19, Palette::kRowTitleText);
    m_cameraBtn = new Button(QRectF((w - 70) / 2, 49, 70, 70), m_topView);
    m_cameraBtn->setObjectName(QStringLiteral("cameraBtn"));
    m_cameraBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("register_camera.png")));
    m_cameraBtn->setCornerRadius(35);
    m_cameraBtn->setClipsToBounds(true);

    // The panel starts 149 below m_topViewY. The 119-tall top group, once lifted to m_topViewY,
    // ends 30 above it.
    m_promptImgView = addErrorPanel(this, QRectF(40, m_topViewY + 149, w - 80, kErrorPanelHeight), &m_promptLab);
    View* row = nullptr;
    m_nickNameTF
        = addInputRow(this, QRectF(40, m_promptImgView->bottom() + 10, w - 80, kRowHeight), Palette::kSeparator, QStringLiteral("输入昵称"), &row);
    m_nickNameTF->setObjectName(QStringLiteral("nickNameTF"));
    m_nickNameTF->setDelegate(this);

    // The gap under the nickname row is 20 on screens shorter than 500 and 35 otherwise.
    m_okBtn = new Button(QRectF(40, row->bottom() + (h < 500 ? 20 : 35), w - 80, 40), this);
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_okBtn->setBackgroundColor(Palette::kYellowButton);
    m_okBtn->setTitle(QStringLiteral("完成"));
    m_okBtn->setTitleColor(Palette::kRowTitleText);
    m_okBtn->setTitleFontSize(18);
    m_okBtn->setCornerRadius(4);
    m_okBtn->setClipsToBounds(true);

    // The bottom strip's height scales with the width: 101 at a width of 375, about 86.2 at 320.
    // The label and the link below are centred in it, vertically by (s - 16) / 2 and horizontally
    // as one 80 + 18 + 80 = 178 wide group.
    const double s = w * 101 / 375;
    auto* separator = new View(QRectF(10, h - 0.5 - s, w - 20, 0.5), this);
    separator->setBackgroundColor(Palette::kSeparator);
    Label* hasAccount
        = addLabel(this, QRectF((w - 178) / 2, separator->bottom() + (s - 16) / 2, 80, 16), QStringLiteral("已有账号？"), 16, Palette::kFieldText);
    m_loginBtn = new Button(QRectF(hasAccount->right() + 18, hasAccount->top(), 80, 16), this);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    m_loginBtn->setTitle(QStringLiteral("登录点这里"));
    m_loginBtn->setTitleColor(Palette::kLinkTitle);
    m_loginBtn->setTitleFontSize(16);
}

void PerfectInfoView::keyboardWillChangeFrame(const Notification& notification)
{
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    const QRectF end = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    // The OK button's frame is in this view's own coordinates, so d does not grow with a lift
    // already applied. For example, with the button's bottom at 500 and the keyboard's top at 400,
    // d is 100 and the view moves to -100. A keyboard that leaves gives a negative d, which puts
    // the view back at 0.
    const double d = m_okBtn->bottom() - end.top();
    // The move uses the keyboard's own duration so the form travels with it.
    Animation::animate(duration, [this, d] { setOrigin(QPointF(0, d > 0 ? -d : 0)); });
}

bool PerfectInfoView::textFieldShouldReturn(TextField* textField)
{
    // Return only ends editing of the field; the form is not submitted from the keyboard.
    textField->resignFirstResponder();
    return true;
}

void PerfectInfoView::mousePressEvent(QMouseEvent* event)
{
    // Editing ends before the press goes on to the base class, so a tap on the background closes
    // the keyboard.
    TextInput::endEditing(this);
    View::mousePressEvent(event);
}
