/*
 * Gives the search results page the shared page background once its view has loaded.
 */
#include "home/SearchResultViewController.h"

#include "core/style/Palette.h"

SearchResultViewController::SearchResultViewController(QObject* parent)
    : ViewController(parent)
{
}

void SearchResultViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }
