#include "news/NewsDetailViewController.h"

NewsDetailViewController::NewsDetailViewController(QObject* parent)
    : ViewController(parent)
{
}

void NewsDetailViewController::viewDidLoad() { view()->setBackgroundColor(Qt::white); }
