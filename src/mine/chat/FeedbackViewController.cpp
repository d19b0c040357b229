#include "mine/FeedbackViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QLabel>

FeedbackViewController::FeedbackViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("FeedbackViewController"));
}

void FeedbackViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    // The feedback chat with the operators, or a private chat titled with the other side's name.
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_msgType != 0 ? QStringLiteral("吐槽") : m_nickName));
}

void FeedbackViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
