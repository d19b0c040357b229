#include "home/SearchResultViewController.h"

SearchResultViewController::SearchResultViewController(QObject* parent)
    : ViewController(parent)
{
}

void SearchResultViewController::viewDidLoad() { view()->setBackgroundColor(Qt::white); }
