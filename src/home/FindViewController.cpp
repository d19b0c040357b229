#include "home/FindViewController.h"

FindViewController::FindViewController(QObject* parent)
    : ViewController(parent)
{
}

void FindViewController::viewDidLoad() { view()->setBackgroundColor(Qt::white); }
