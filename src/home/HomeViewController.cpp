#include "home/HomeViewController.h"

#include "core/style/Palette.h"

#include "core/app/AppDelegate.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"

HomeViewController::HomeViewController(QObject* parent)
    : ViewController(parent)
{
}

void HomeViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }

void HomeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AppDelegate* delegate = MyTools::getAppDelegate();
    if (delegate && !delegate->pushDic().isEmpty() && LoginInfo::isLogin())
        delegate->handlePush();
}
