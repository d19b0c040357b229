#include "live/UserLiveDetailViewController.h"

#include "core/style/Palette.h"

UserLiveDetailViewController::UserLiveDetailViewController(QObject* parent)
    : SuperLiveDetailViewController(parent)
{
}

void UserLiveDetailViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kLiveBackground); }
