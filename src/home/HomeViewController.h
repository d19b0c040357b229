#pragma once

#include "platform/ui/ViewController.h"

// The home screen, root of the first tab. Each time it has appeared with somebody logged in it
// opens the pending push: the only way a push that launched the application is shown.
class HomeViewController : public ViewController
{
    Q_OBJECT
public:
    explicit HomeViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
};
