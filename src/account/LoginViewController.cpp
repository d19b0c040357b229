/*
 * Names the login screen's object and paints its page in the page background colour once its view
 * loads.
 */
#include "account/LoginViewController.h"

#include "core/style/Palette.h"

LoginViewController::LoginViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("LoginViewController"));
}

void LoginViewController::viewDidLoad() { view()->setBackgroundColor(Palette::kPageBackground); }
