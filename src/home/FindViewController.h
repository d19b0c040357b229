#pragma once

#include "platform/ui/ViewController.h"

// The discover hub, root of the third tab.
class FindViewController : public ViewController
{
    Q_OBJECT
public:
    explicit FindViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
