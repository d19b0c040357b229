/*
 * Gives the search page's view the shared page background colour when that view loads.
 */
#include "home/SearchViewController.h"

#include "core/style/Palette.h"

SearchViewController::SearchViewController(QObject* parent)
    : ViewController(parent)
{
}

void SearchViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }
