/*
 * Lays out the login screen body once, from the constructor, placing each element from the screen
 * size or from the bottom of an element made before it, so the order of creation matters. The logo
 * and title are placed titleOffset lower than their stored y values. Both text fields report to
 * this view, which drops the keyboard on return, and a press on the view itself ends editing.
 */
#include "account/login/LoginView.h"

#include "account/form/AccountFormParts.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

using namespace AccountFormParts;

namespace {
constexpr double kSocialButtonSide = 50;
} // namespace

LoginView::LoginView(QWidget* parent)
    : View(Screen::bounds(), parent)
{
    setObjectName(QStringLiteral("LoginView"));
    build();
}

void LoginView::build()
{
    const double w = Screen::width();
    const double h = Screen::height();
    // On 375×667 neither flag is set: offset 45.5, logo y 71, title y 71+54+52 = 177. On 320×480
    // the screen is short: 30, −20 and −20+54+15 = 49. On 320×568 it is only narrow: logo 40,
    // title 40+54+30 = 124.
    const bool shortScreen = h < 500;
    const bool narrow = w < 370;
    m_titleOffset = shortScreen ? 30 : 45.5;
    m_logoYPoint = shortScreen ? -20 : (narrow ? 40 : 71);
    m_titleLabY = m_logoYPoint + 54 + (shortScreen ? 15 : (narrow ? 30 : 52));

    addBackground(this);
    // On 375×667 the logo rests at 71+45.5 = 116.5.
    auto* logo = new ImageView(QRectF(0, m_logoYPoint + m_titleOffset, w, 54), this);
    logo->setObjectName(QStringLiteral("logoImgView"));
    logo->setTag(kLogoTag);
    logo->setContentMode(ContentMode::Center);
    logo->setImage(ImageLibrary::named(QStringLiteral("login_logo.png")));

    m_titleLab = addLabel(this, QRectF(0, m_titleLabY + m_titleOffset, w, 19), QStringLiteral("用户登录"), 19, Palette::kRowTitleText);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    // The panel is placed from titleLabY without the offset.
    m_promptImgView = addErrorPanel(this, QRectF(40, m_titleLabY + 38, w - 80, kErrorPanelHeight), &m_promptLab);

    View* phoneRow = nullptr;
    View* pswRow = nullptr;
    // The password row sits at the panel's bottom plus 67 = 10 gap + 47 row + 10 gap.
    m_phoneTF = addInputRow(this, QRectF(40, m_promptImgView->bottom() + 10, w - 80, kRowHeight), Palette::kAccent, QStringLiteral("手机号"), &phoneRow);
    m_phoneTF->setObjectName(QStringLiteral("phoneTF"));
    m_phoneTF->setKeyboardType(TextInput::KeyboardType::PhonePad);
    m_phoneTF->setDelegate(this);
    m_pswTF = addInputRow(
        this, QRectF(40, m_promptImgView->bottom() + 67, w - 80, kRowHeight), Palette::kLockedRowBorder, QStringLiteral("密码"), &pswRow);
    m_pswTF->setObjectName(QStringLiteral("pswTF"));
    m_pswTF->setKeyboardType(TextInput::KeyboardType::ASCIICapable);
    m_pswTF->setSecureTextEntry(true);
    m_pswTF->setDelegate(this);

    // Right-aligned with the password row: its x is the row's right edge minus its 70-point width.
    m_forgetPswBtn = new Button(QRectF(pswRow->right() - 70, pswRow->bottom() + 10, 70, 14), this);
    m_forgetPswBtn->setObjectName(QStringLiteral("forgetPswBtn"));
    m_forgetPswBtn->setTitle(QStringLiteral("忘记密码？"));
    m_forgetPswBtn->setTitleColor(Palette::kAccent);
    m_forgetPswBtn->setTitleFontSize(14);

    // The gap below the password row is 48 on a 375-wide screen and scales with width: 40.96 at
    // 320.
    m_okBtn = new Button(QRectF(40, pswRow->bottom() + w * 48 / 375, w - 80, 40), this);
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_okBtn->setTitle(QStringLiteral("完成"));
    m_okBtn->setTitleColor(Palette::kAccent);
    m_okBtn->setTitleFontSize(18);
    m_okBtn->setCornerRadius(3);
    m_okBtn->setClipsToBounds(true);
    m_okBtn->setBorderWidth(0.5);
    m_okBtn->setBorderColor(Palette::kAccent);

    // At 414 wide the gap is 414 × 57.5 / 375 = 63.48; narrow screens use a flat 20.
    const double gap = narrow ? 20 : w * 57.5 / 375;
    m_thirdPartyLab = addLabel(this, QRectF(0, m_okBtn->bottom() + gap, w, 16), QStringLiteral("使用社交账号登录"), 16, Palette::kFieldText);
    m_thirdPartyLab->setObjectName(QStringLiteral("thirdPartyLab"));
    const QString images[] = { QStringLiteral("iconfont-weixin_selected.png"), QStringLiteral("iconfont-xinlangweibo_selected.png"),
        QStringLiteral("iconfont-QQ_selected.png") };
    const QString names[] = { QStringLiteral("wechatBtn"), QStringLiteral("sinaBtn"), QStringLiteral("qqBtn") };
    Button* social[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Three 50-point buttons 100 apart span 250 points, so the row starts at (w−250)/2: x
        // 62.5, 162.5 and 262.5 at 375 wide.
        social[i] = new Button(QRectF((w - 250) / 2 + 100 * i, m_thirdPartyLab->bottom() + 18, kSocialButtonSide, kSocialButtonSide), this);
        social[i]->setObjectName(names[i]);
        social[i]->setImage(ImageLibrary::named(images[i]));
    }
    m_wechatBtn = social[0];
    m_sinaBtn = social[1];
    m_qqBtn = social[2];

    // The label (96), the 18-point gap and the register button (64) together span 178 points,
    // which this x centres; the row sits 36 points above the bottom on short screens and 51
    // otherwise.
    Label* noAccount
        = addLabel(this, QRectF((w - 178) / 2, shortScreen ? h - 36 : h - 51, 96, 16), QStringLiteral("还没有账号？"), 16, Palette::kFieldText);
    noAccount->setObjectName(QStringLiteral("noAccountLab"));
    m_registerBtn = new Button(QRectF(noAccount->right() + 18, noAccount->top(), 64, noAccount->frameHeight()), this);
    m_registerBtn->setObjectName(QStringLiteral("registerBtn"));
    m_registerBtn->setTitle(QStringLiteral("免费注册"));
    m_registerBtn->setTitleColor(Palette::kLinkTitle);
    m_registerBtn->setTitleFontSize(16);
}

// Null when no view carries kLogoTag or the one found is not an ImageView.
ImageView* LoginView::logoImgView() { return qobject_cast<ImageView*>(viewWithTag(kLogoTag)); }

bool LoginView::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

void LoginView::mousePressEvent(QMouseEvent* event)
{
    // Editing ends before the base class handles the press.
    TextInput::endEditing(this);
    View::mousePressEvent(event);
}
