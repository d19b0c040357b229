#include "live/SuperLiveDetailViewController.h"

SuperLiveDetailViewController::SuperLiveDetailViewController(QObject* parent)
    : ViewController(parent)
{
}
