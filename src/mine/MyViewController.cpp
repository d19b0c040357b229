#include "mine/MyViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

MyViewController::MyViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("MyViewController"));
}

void MyViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("我的")));
}

void MyViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
