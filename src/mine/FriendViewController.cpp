/*
 * Sets up another user's page: a grey background, a back button and a custom title. The user id
 * stored by setUserId is not read in this file.
 */
#include "mine/FriendViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

FriendViewController::FriendViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("FriendViewController"));
}

void FriendViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    // The back button pops this screen.
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("TA的主页")));
}

void FriendViewController::leftBarButtonItemClick()
{
    // A controller that is not on a navigation stack ignores the tap.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
