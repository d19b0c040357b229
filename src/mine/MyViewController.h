#pragma once

#include "platform/ui/ViewController.h"

// The logged-in user's own page, the entrance to the personal centre. Created without inputs and
// pushed. For now it shows its title over an empty page.
class MyViewController : public ViewController
{
    Q_OBJECT
public:
    explicit MyViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
};
