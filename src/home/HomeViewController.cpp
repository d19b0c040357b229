#include "home/HomeViewController.h"

#include "core/app/AppDelegate.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"

HomeViewController::HomeViewController(QObject* parent)
    : ViewController(parent)
{
}

void HomeViewController::viewDidLoad() { view()->setBackgroundColor(Qt::white); }

void HomeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AppDelegate* delegate = MyTools::getAppDelegate();
    if (delegate && !delegate->pushDic().isEmpty() && LoginInfo::isLogin())
        delegate->handlePush();
}
