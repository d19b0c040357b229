#include "activities/apply/InfoEditViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

InfoEditViewController::InfoEditViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("InfoEditViewController"));
}

void InfoEditViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("报名信息")));
}

void InfoEditViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
