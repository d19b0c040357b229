#pragma once

class ViewController;

// Puts the login screen in front of the user: inside its own navigation stack with the bar hidden,
// presented over the top-most screen of the window, unless a login screen already shows.
class LoginPresenter
{
public:
    // The object name of the login screen, by which a presented login stack is recognised.
    static constexpr const char* loginScreenClass = "LoginViewController";

    // Answers whether a login screen was presented now.
    static bool presentLoginScreen();
    // The navigation stack of a login screen that is presented, or null.
    static ViewController* presentedLoginStack();
};
