/*
 * Builds the verification form's widgets once, placed from the screen size, and exposes them so
 * the controller can set per-flow texts and actions. The constructor subscribes to keyboard frame
 * changes and the destructor unsubscribes, so the keyboard handler is tied to this view's
 * lifetime. Only the password accessory buttons are wired here; the other buttons get their
 * handlers from the view's owner. Each text field reports its return key to this view, which
 * resigns it, and a press on the view itself ends any editing.
 */
#include "account/register/RegisterView.h"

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

namespace {
// Width of the code button beside the code field; the code field is shortened by this plus an
// 8-point gap.
constexpr double kCodeButtonWidth = 86;
// Vertical distance between the tops of successive input rows.
constexpr double kRowStep = 57;
} // namespace

RegisterView::RegisterView(QWidget* parent)
    : View(Screen::bounds(), parent)
{
    setObjectName(QStringLiteral("RegisterView"));
    build();
    // Registered with `this` as the observer so the destructor's removeObserver(this) takes it
    // away again before the captured pointer dangles.
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& n) { keyboardWillChangeFrame(n); });
}

RegisterView::~RegisterView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void RegisterView::build()
{
    const double w = Screen::width();
    const double h = Screen::height();
    // On screens narrower than 375 the title's raised y scales with height, e.g. height 568 gives
    // 568 / 480 * 60 = 71; wider screens use a fixed 165.
    m_titleLabY = w < 375 ? h / 480 * 60 : 165;
    addBackground(this);

    m_dismissBtn = new Button(QRectF(10, 37, 30, 30), this);
    m_dismissBtn->setObjectName(QStringLiteral("dismissBtn"));
    m_dismissBtn->setImage(ImageLibrary::named(QStringLiteral("dismiss_btn.png")));

    // The title starts kTitleOffset below m_titleLabY, its resting place while the error panel is
    // hidden; showing the panel moves it up to m_titleLabY. The text stays empty for the
    // controller to fill.
    m_titleLab = addLabel(this, QRectF(0, m_titleLabY + kTitleOffset, w, 19), QString(), 19, Palette::kRowTitleText);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    // The panel sits 38 below the title's raised y and is 80 narrower than the screen;
    // addErrorPanel hands its label back through m_promptLab.
    m_promptImgView = addErrorPanel(this, QRectF(40, m_titleLabY + 38, w - 80, kErrorPanelHeight), &m_promptLab);

    // The rows are placed from the panel's frame, and the controller only changes the panel's
    // alpha, so the rows stay put whether it shows or not.
    const double rowsTop = m_promptImgView->bottom() + 10;
    const QString placeholders[] = { QStringLiteral("手机号"), QStringLiteral("验证码"), QStringLiteral("请输入登录密码") };
    TextField* fields[3] = {};
    View* rows[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Row 1, the code row, gives up room for the button and gap: on a 375-wide screen rows are
        // 295 wide and the code row 295 - 94 = 201.
        const double width = (w - 80) - (i == 1 ? kCodeButtonWidth + 8 : 0);
        // Each row sits kRowStep below the previous one; addInputRow returns the field and writes
        // its row container into rows[i], which later places the code and OK buttons.
        fields[i] = addInputRow(this, QRectF(40, rowsTop + kRowStep * i, width, kRowHeight), Palette::kSeparator, placeholders[i], &rows[i]);
        fields[i]->setDelegate(this);
    }
    m_phoneTF = fields[0];
    m_phoneTF->setObjectName(QStringLiteral("phoneTF"));
    m_phoneTF->setKeyboardType(TextInput::KeyboardType::PhonePad);
    m_captchaTF = fields[1];
    m_captchaTF->setObjectName(QStringLiteral("captchaTF"));
    m_captchaTF->setKeyboardType(TextInput::KeyboardType::NumberPad);
    m_pswTF = fields[2];
    m_pswTF->setObjectName(QStringLiteral("pswTF"));
    m_pswTF->setKeyboardType(TextInput::KeyboardType::ASCIICapable);
    m_pswTF->setSecureTextEntry(true);

    // Placed from the code row's frame so it lines up 8 to its right with the same top and height.
    m_captchaBtn = new Button(QRectF(rows[1]->right() + 8, rows[1]->top(), kCodeButtonWidth, kRowHeight), this);
    m_captchaBtn->setObjectName(QStringLiteral("captchaBtn"));
    m_captchaBtn->setBackgroundColor(Palette::kYellowButton);
    m_captchaBtn->setTitle(QStringLiteral("获取验证码"));
    m_captchaBtn->setTitleColor(Palette::kRowTitleText);
    m_captchaBtn->setTitleFontSize(16);
    m_captchaBtn->setCornerRadius(4);
    m_captchaBtn->setClipsToBounds(true);

    // The password's accessory: a clear button and the show / hide switch.
    auto* accessory = new View(QRectF(0, 0, 54, kRowHeight));
    // The 54-wide accessory holds the clear button at x 0 to 18 and the show switch at 32 to 54.
    m_clearPswBtn = new Button(QRectF(0, 0, 18, kRowHeight), accessory);
    m_clearPswBtn->setObjectName(QStringLiteral("clearPswBtn"));
    m_clearPswBtn->setImage(ImageLibrary::named(QStringLiteral("icon_text_clear.png")));
    m_clearPswBtn->onTouchUpInside([this](Button*) { clearPswBtnClick(); });
    m_showPswBtn = new Button(QRectF(32, 0, 22, kRowHeight), accessory);
    m_showPswBtn->setObjectName(QStringLiteral("showPswBtn"));
    // The normal image is the hidden-password icon and Selected the visible one, matching
    // showPswBtnClick, where Selected means plain text.
    m_showPswBtn->setImage(ImageLibrary::named(QStringLiteral("icon_hidden_psw.png")));
    m_showPswBtn->setImage(ImageLibrary::named(QStringLiteral("icon_show_psw.png")), Button::Selected);
    m_showPswBtn->onTouchUpInside([this](Button*) { showPswBtnClick(); });
    m_pswTF->setRightView(accessory);
    m_pswTF->setRightViewMode(TextField::ViewMode::Always);
    // The accessory's clear button is the password's one: the field shows none of its own.
    m_pswTF->setClearButtonMode(TextField::ViewMode::Never);

    // Height of the bottom strip, scaled with width: 101 at width 375, about 86.2 at 320; the
    // separator sits that far above the bottom edge.
    const double s = w * 101 / 375;
    auto* separator = new View(QRectF(10, h - 0.5 - s, w - 20, 0.5), this);
    separator->setBackgroundColor(Palette::kSeparator);
    // Label and link are 80 wide each with 18 between, 178 in all, so (w - 178) / 2 centres the
    // pair; (s - 16) / 2 centres the 16-high text in the strip.
    m_noAccount
        = addLabel(this, QRectF((w - 178) / 2, separator->bottom() + (s - 16) / 2, 80, 16), QStringLiteral("已有账号？"), 16, Palette::kFieldText);
    m_noAccount->setObjectName(QStringLiteral("noAccount"));
    // Starts 18 right of the label and shares its top.
    m_loginBtn = new Button(QRectF(m_noAccount->right() + 18, m_noAccount->top(), 80, 16), this);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    m_loginBtn->setTitle(QStringLiteral("登录点这里"));
    m_loginBtn->setTitleColor(Palette::kLinkTitle);
    m_loginBtn->setTitleFontSize(16);

    // 20 under the password row on screens shorter than 500, 48 otherwise; keyboardWillChangeFrame
    // measures from this button's bottom. Its title and colours come from the controller.
    m_okBtn = new Button(QRectF(40, rows[2]->bottom() + (h < 500 ? 20 : 48), w - 80, 40), this);
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_okBtn->setTitleColor(Palette::kFieldText);
    m_okBtn->setTitleFontSize(18);
    m_okBtn->setCornerRadius(3);
    m_okBtn->setClipsToBounds(true);
}

// Empties the password; the accessory button stands in for the field's own clear button, which is
// turned off.
void RegisterView::clearPswBtnClick() { m_pswTF->setText(QString()); }

// Flips the switch first and then derives secure entry from its new state, so the icon and the
// field cannot disagree.
void RegisterView::showPswBtnClick()
{
    // Selected shows the password.
    m_showPswBtn->setSelected(!m_showPswBtn->isSelected());
    m_pswTF->setSecureTextEntry(!m_showPswBtn->isSelected());
}

// Moves the whole view up by as much as the keyboard's final frame overlaps the OK button,
// animated over the keyboard's own duration.
void RegisterView::keyboardWillChangeFrame(const Notification& notification)
{
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    const QRectF end = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    // The OK button comes to rest just above the keyboard; the view returns when it leaves.
    const double d = m_okBtn->bottom() - end.top();
    // E.g. OK bottom 500 and keyboard top 420 give d = 80, so the view moves to y -80; a keyboard
    // whose top is at or below 500, as when it leaves, gives d <= 0 and puts the view back at 0.
    Animation::animate(duration, [this, d] { setOrigin(QPointF(0, d > 0 ? -d : 0)); });
}

// The return key on any of the three fields only drops the keyboard: focus does not move on and
// nothing is submitted.
bool RegisterView::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

// A press that reaches the view ends editing in every field first, hiding the keyboard, whose
// frame notification then lowers the view.
void RegisterView::mousePressEvent(QMouseEvent* event)
{
    TextInput::endEditing(this);
    View::mousePressEvent(event);
}
