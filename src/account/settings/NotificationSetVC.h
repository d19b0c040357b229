#pragma once

#include "platform/ui/ViewController.h"

class Label;

// Tells the user whether notices of new messages are on for the application, read once when the
// screen is built. Opened from the settings on systems before version 8, which cannot open the
// application's own page of the system settings.
class NotificationSetVC : public ViewController
{
    Q_OBJECT
public:
    explicit NotificationSetVC(QObject* parent = nullptr);

    // "已开启" when the system lets the application show any kind of notice, else "未开启".
    static QString judgeOpenState();

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void loadUI();
    void backButtonClick();
};
