#pragma once

#include "platform/ui/ViewController.h"

// The login screen, presented over everything whenever a screen needs a logged-in user.
class LoginViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LoginViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
