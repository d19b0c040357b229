#pragma once

#include "live/SuperLiveDetailViewController.h"

// The live room as a viewer sees it.
class UserLiveDetailViewController : public SuperLiveDetailViewController
{
    Q_OBJECT
public:
    explicit UserLiveDetailViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
