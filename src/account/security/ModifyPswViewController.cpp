/*
 * Builds the password-change screen: two masked text rows for the old and the new password, each
 * with a show/hide toggle and a clear button, plus a done button and a link to the password reset.
 * viewDidLoad lays these out through addRow. addRow tags each row's buttons with the row index and
 * appends them to m_showButtons and m_clearButtons, so the shared click handlers find the right
 * field through fieldOfRow. okBtnClick sends both passwords through m_sends. changeDidArrive then
 * either shows the server's message, or sets m_changed, shows success and pops the screen after
 * kCloseMilliseconds. An event filter on the page view ends editing when the page itself is
 * tapped.
 */
#include "account/security/ModifyPswViewController.h"

#include "account/register/RegisterViewController.h"
#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextInput.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>

namespace {
// Height of each password strip. It also places the done button: 55 + 47 + 35 = 137.
constexpr double kRowHeight = 47;
// Tag bases. A show button gets kShowTag + row (100 or 101) and a clear button gets kClearTag +
// row (200 or 201). Subtracting the base in the click handlers gives back row 0 or 1.
constexpr int kShowTag = 100;
constexpr int kClearTag = 200;
} // namespace

ModifyPswViewController::ModifyPswViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("ModifyPswViewController"));
}

// Detaches this controller as delegate of each field that is still alive, so the field stops
// calling back into it. For a field already destroyed, the QPointer yields null and the check
// skips it.
ModifyPswViewController::~ModifyPswViewController()
{
    for (TextField* field : { m_oldPswTF.data(), m_theNewPswTF.data() })
        if (field)
            field->setDelegate(nullptr);
}

void ModifyPswViewController::viewDidLoad()
{
    loadNavigationBar();
    const double w = Screen::width();
    // Row 0 spans y 8 to 55 and row 1 starts at 55, so the strips touch. Row 0's separator lies on
    // the seam between them.
    m_oldPswTF = addRow(0, 8);
    m_oldPswTF->setObjectName(QStringLiteral("oldPswTF"));
    m_theNewPswTF = addRow(1, 55);
    m_theNewPswTF->setObjectName(QStringLiteral("theNewPswTF"));

    // The second strip ends at 55 + 47 = 102, so the done button starts 35 points lower at y 137.
    // It keeps a 10-point margin on each side of the screen.
    m_okButton = new Button(QRectF(10, 55 + kRowHeight + 35, w - 20, 40), view());
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setBackgroundColor(Palette::kYellowButton);
    m_okButton->setTitle(QStringLiteral("完成"));
    m_okButton->setTitleColor(Palette::kRowTitleText);
    m_okButton->setTitleFontSize(18);
    m_okButton->setCornerRadius(4);
    m_okButton->setClipsToBounds(true);
    m_okButton->onTouchUpInside(guardedCallback(this, [this](Button*) { okBtnClick(); }));

    // The reset link is right-aligned with the done button and sits 10 points under it: x = right
    // − 60, y = bottom + 10.
    m_forgetButton = new Button(QRectF(m_okButton->right() - 60, m_okButton->bottom() + 10, 60, 12), view());
    m_forgetButton->setObjectName(QStringLiteral("forgetButton"));
    m_forgetButton->setBackgroundColor(Qt::transparent);
    m_forgetButton->setTitle(QStringLiteral("忘记密码？"));
    m_forgetButton->setTitleColor(Palette::kFieldText);
    m_forgetButton->setTitleFontSize(12);
    m_forgetButton->onTouchUpInside(guardedCallback(this, [this](Button*) { forgetPswBtnClick(); }));

    // A touch outside the controls ends editing.
    m_touchArea = view();
    // The filter goes on the page view itself, so eventFilter sees that view's mouse events.
    // m_touchArea keeps the object for the comparison there.
    m_touchArea->installEventFilter(this);
}

// Ends editing on a mouse release delivered to the page view itself. It always returns the base
// class's answer, so this filter never decides alone whether the event is consumed.
bool ModifyPswViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as an object only: the filter also sees the events of the view's destruction.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_touchArea)
        TextInput::endEditing(view());
    return ViewController::eventFilter(watched, event);
}

// Paints the page background and puts the back button, which pops this screen, in the left slot.
// It also sets the custom title and, when there is a navigation controller, lets its swipe-back
// gesture pop the screen.
void ModifyPswViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kSettingsBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("修改密码")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

// Builds one strip at the given top as a child of the view and returns its text field. From the
// right: the show toggle sits at w − 30 and is 22 wide, the clear button is 32 points further
// left, and the field runs from x 43 to 10 points before the clear button. With w = 375, the
// toggle is at 345, the clear button at 313 and the field is 260 wide. Row 0 or 1 picks the icon
// and the placeholder.
TextField* ModifyPswViewController::addRow(int row, double top)
{
    const double w = Screen::width();
    auto* strip = new View(QRectF(0, top, w, kRowHeight), view());
    strip->setBackgroundColor(Palette::kPanelBackground);
    auto* icon = new ImageView(QRectF(10, 0, 23, kRowHeight), strip);
    icon->setContentMode(ContentMode::AspectFit);
    icon->setImage(ImageLibrary::imageNamed(row == 0 ? QStringLiteral("icon_old_psw.png") : QStringLiteral("icon_new_psw.png")));

    auto* show = new Button(QRectF(w - 30, 0, 22, kRowHeight), strip);
    show->setTag(kShowTag + row);
    show->setObjectName(QStringLiteral("showButton%1").arg(row));
    // The normal state shows the hidden-password image and the selected state shows the visible
    // one. showPswBtnClick flips between them.
    show->setImage(ImageLibrary::named(QStringLiteral("icon_hidden_psw.png")));
    show->setImage(ImageLibrary::named(QStringLiteral("icon_show_psw.png")), Button::Selected);
    show->setBackgroundColor(Qt::transparent);
    show->onTouchUpInside(guardedCallback(this, [this](Button* button) { showPswBtnClick(button); }));
    // Appended in row order, so a button's index in the list equals its row, which showButton
    // relies on.
    m_showButtons << show;

    auto* clear = new Button(QRectF(show->left() - 32, 0, 18, kRowHeight), strip);
    clear->setTag(kClearTag + row);
    clear->setObjectName(QStringLiteral("clearButton%1").arg(row));
    clear->setImage(ImageLibrary::named(QStringLiteral("icon_text_clear.png")));
    clear->setBackgroundColor(Qt::transparent);
    clear->onTouchUpInside(guardedCallback(this, [this](Button* button) { clearPswBtnClick(button); }));
    m_clearButtons << clear;

    auto* field = new TextField(QRectF(43, 0, clear->left() - 53, kRowHeight), strip);
    field->setPlaceholder(row == 0 ? QStringLiteral("旧密码") : QStringLiteral("新密码"));
    field->setTextColor(Palette::kRowTitleText);
    field->setFontSize(16);
    field->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setKeyboardType(TextInput::KeyboardType::ASCIICapable);
    field->setReturnKeyType(TextInput::ReturnKeyType::Done);
    field->setClearButtonMode(TextField::ViewMode::Never);
    // Starts masked, matching the unselected toggle.
    field->setSecureTextEntry(true);
    // Makes the Return key reach textFieldShouldReturn.
    field->setDelegate(this);

    if (row == 0) {
        // Only row 0 gets a separator, drawn in the last half point of its 47-high strip (y 46.5).
        auto* line = new View(QRectF(10, 46.5, w - 20, 0.5), strip);
        line->setBackgroundColor(Palette::kSeparator);
    }
    return field;
}

// Bounds-checked: a row outside the list gives null instead of failing.
Button* ModifyPswViewController::showButton(int row) const { return row >= 0 && row < m_showButtons.size() ? m_showButtons.at(row) : nullptr; }

Button* ModifyPswViewController::clearButton(int row) const { return row >= 0 && row < m_clearButtons.size() ? m_clearButtons.at(row) : nullptr; }

// Maps a row back to its field. Any value other than 0 or 1 gives null, which both click handlers
// skip.
TextField* ModifyPswViewController::fieldOfRow(int row) const { return row == 0 ? m_oldPswTF.data() : row == 1 ? m_theNewPswTF.data() : nullptr; }

// Closes the keyboard of the field whose Done key was pressed.
bool ModifyPswViewController::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

// Flips the toggle, then masks the field whenever the toggle is not selected, so selected means
// the password shows. Tag 101 gives row 1, the new-password field.
void ModifyPswViewController::showPswBtnClick(Button* button)
{
    button->setSelected(!button->isSelected());
    if (TextField* field = fieldOfRow(button->tag() - kShowTag))
        field->setSecureTextEntry(!button->isSelected());
}

// Tag 200 gives row 0 and empties only the old-password field. The other row is left as it is.
void ModifyPswViewController::clearPswBtnClick(Button* button)
{
    if (TextField* field = fieldOfRow(button->tag() - kClearTag))
        field->setText(QString());
}

// Closes the keyboard before anything else, even when the change already went through.
void ModifyPswViewController::okBtnClick()
{
    TextInput::endEditing(view());
    // Once a change succeeded, further taps send nothing. m_changed is never reset, because the
    // screen closes.
    if (m_changed)
        return;
    // No check here: the server judges both passwords. One change at a time: a second request with
    // the same old password would be refused once the first has changed it.
    const QString session = LoginInfo::sharedInstance().session();
    const QString oldPassword = m_oldPswTF->text();
    const QString newPassword = m_theNewPswTF->text();
    m_sends.send(
        QStringLiteral("change"), NetworkManager::getRequestUpdateUserPasswordWithSe(session, oldPassword, newPassword),
        [this](const ApiReply& reply) { changeDidArrive(reply); }, RequestFailure::reporting([this](const HttpError& error) {
            qWarning() << "the password change failed:" << error;
            MyTools::showTextHUDInView(view(), failedText());
        }));
}

// On a refusal, shows the server's message and leaves the fields for another try. On success,
// blocks further sends, tells the user, and pops the screen kCloseMilliseconds (2500 ms) later
// through leftBarButtonItemClick.
void ModifyPswViewController::changeDidArrive(const ApiReply& reply)
{
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(view(), reply.message());
        return;
    }
    m_changed = true;
    MyTools::showTextHUDInView(view(), succeededText());
    Clock::singleShot(kCloseMilliseconds, this, [this] { leftBarButtonItemClick(); });
}

// Presents the registration form modally in its "forgetPwd" mode with setBindingOrLogin(0). This
// screen stays underneath and sends nothing.
void ModifyPswViewController::forgetPswBtnClick()
{
    auto* form = new RegisterViewController;
    form->setType(QStringLiteral("forgetPwd"));
    form->setBindingOrLogin(0);
    presentViewController(form, true);
}

// Pops this screen when it sits on a navigation stack. Otherwise it does nothing.
void ModifyPswViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
