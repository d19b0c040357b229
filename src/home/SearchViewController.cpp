#include "home/SearchViewController.h"

SearchViewController::SearchViewController(QObject* parent)
    : ViewController(parent)
{
}

void SearchViewController::viewDidLoad() { view()->setBackgroundColor(Qt::white); }
