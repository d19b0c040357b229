#pragma once

#include "platform/ui/ViewController.h"

// The search page, root of the second tab.
class SearchViewController : public ViewController
{
    Q_OBJECT
public:
    explicit SearchViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
