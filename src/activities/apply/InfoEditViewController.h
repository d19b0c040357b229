#pragma once

#include "platform/ui/ViewController.h"

// The apply and buy form of an activity. Pushed by the activity's join button. For now it shows
// its title over an empty page.
class InfoEditViewController : public ViewController
{
    Q_OBJECT
public:
    explicit InfoEditViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
};
