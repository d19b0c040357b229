/*
 * Sets up the discover hub screen, painting its view with the page background once loaded.
 */
#include "home/FindViewController.h"

#include "core/style/Palette.h"

FindViewController::FindViewController(QObject* parent)
    : ViewController(parent)
{
}

void FindViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }
