/*
 * Sets up the points-task page: a grey background, a back button tied to this controller and a
 * custom title.
 */
#include "mine/TaskListVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

TaskListVC::TaskListVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("TaskListVC"));
}

void TaskListVC::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("积分任务")));
}

void TaskListVC::leftBarButtonItemClick()
{
    // Pops only when the controller is on a navigation stack; otherwise the tap is ignored.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
