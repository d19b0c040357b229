#include "live/UserLiveDetailViewController.h"

UserLiveDetailViewController::UserLiveDetailViewController(QObject* parent)
    : SuperLiveDetailViewController(parent)
{
}

void UserLiveDetailViewController::viewDidLoad() { view()->setBackgroundColor(Qt::black); }
