#include "mine/lists/FocusAndFansVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

FocusAndFansVC::FocusAndFansVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("FocusAndFansVC"));
}

void FocusAndFansVC::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_type == 0 ? QStringLiteral("关注") : QStringLiteral("粉丝")));
}

void FocusAndFansVC::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
