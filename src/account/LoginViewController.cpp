#include "account/LoginViewController.h"

LoginViewController::LoginViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("LoginViewController"));
}

void LoginViewController::viewDidLoad()
{
    view()->setBackgroundColor(Qt::white);
}
