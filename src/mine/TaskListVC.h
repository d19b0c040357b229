#pragma once

#include "platform/ui/ViewController.h"

// The points tasks and the daily sign-in. Created without inputs and pushed. For now it shows its
// title over an empty page.
class TaskListVC : public ViewController
{
    Q_OBJECT
public:
    explicit TaskListVC(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
};
