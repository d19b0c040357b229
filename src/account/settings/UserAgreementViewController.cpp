/*
 * Shows the user agreement as a scrolling, read-only text under a navigation bar whose back button
 * pops this screen. viewDidLoad sets up the bar first and then the text view. The controller is
 * the text view's delegate and refuses every edit, so the text can only be read and scrolled. The
 * text comes from a bundled resource read as UTF-8.
 */
#include "account/settings/UserAgreementViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/TextView.h"

#include <QFile>
#include <QLabel>

namespace {

// The status bar and the navigation bar take this much of the screen's height.

} // namespace

UserAgreementViewController::UserAgreementViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("UserAgreementViewController"));
}

QString UserAgreementViewController::agreementText()
{
    // A resource that cannot be opened gives an empty text view, not an error.
    QFile file(QStringLiteral(":/text/user-agreement.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Refusing every edit keeps the keyboard away, so the agreement can only be scrolled.
bool UserAgreementViewController::textViewShouldBeginEditing(TextView*) { return false; }

void UserAgreementViewController::viewDidLoad()
{
    loadNavigationBar();
    loadUI();
}

void UserAgreementViewController::loadNavigationBar()
{
    // The bar is turned on here, so the title and the back button show whatever the screen below
    // had set.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("用户协议")));
}

void UserAgreementViewController::loadUI()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    // The text view fills the screen below the bars, inset 10 points on each side, so its width is
    // the screen's width minus 20.
    const double height = Screen::height() - NavigationController::barHeight;
    auto* textView = new TextView(QRectF(10, 0, Screen::width() - 20, height), view());
    textView->setObjectName(QStringLiteral("agreementTextView"));
    textView->setDelegate(this);
    textView->setText(agreementText());
}

void UserAgreementViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
