#include "trails/detail/TraceDetailViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>
#include <QPointer>

TraceDetailViewController::TraceDetailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("TraceDetailViewController"));
}

void TraceDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    QPointer<TraceDetailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new BackBarButton([self] {
        if (self)
            self->leftBarButtonItemClick();
    }));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星踪详情")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void TraceDetailViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
