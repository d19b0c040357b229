#pragma once

#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"

class ApiReply;
class Button;

// The logged-in user's own page, the entrance to the personal centre. Created without inputs and
// pushed. Every time it shows it asks for the user's details and hands them to the login session,
// so a profile saved or a phone bound elsewhere reaches the session; it keeps the ids of the bound
// social accounts for the settings page.
class MyViewController : public ViewController
{
    Q_OBJECT
public:
    explicit MyViewController(QObject* parent = nullptr);

    // The ids of the bound WeChat, Weibo and QQ accounts from the last details reply: the empty
    // text for a missing key, a null text before the first reply.
    QString weixinId() const { return m_weixinId; }
    QString weiboId() const { return m_weiboId; }
    QString qqId() const { return m_qqId; }

    // Opens the profile editor, for a logged-in user only (anybody else gets the login screen).
    void editProfile();
    // Opens the settings page with the ids of the bound social accounts.
    void openSettings();
    Button* editButton() const { return m_editButton; }
    Button* settingsButton() const { return m_settingsButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void queryUserInfoDetails();
    void userInfoDetailsArrived(const ApiReply& reply);
    void leftBarButtonItemClick();

    RequestScope m_requests;
    Button* m_editButton = nullptr;
    Button* m_settingsButton = nullptr;
    QString m_weixinId;
    QString m_weiboId;
    QString m_qqId;
};
