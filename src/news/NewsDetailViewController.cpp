/*
 * Sets the news screen's page background colour once its view has loaded.
 */
#include "news/NewsDetailViewController.h"

#include "core/style/Palette.h"

NewsDetailViewController::NewsDetailViewController(QObject* parent)
    : ViewController(parent)
{
}

void NewsDetailViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }
