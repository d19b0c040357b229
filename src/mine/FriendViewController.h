#pragma once

#include "platform/ui/ViewController.h"

// Another user's public page. Openers set the user's id and push it. For now it shows its title
// over an empty page.
class FriendViewController : public ViewController
{
    Q_OBJECT
public:
    explicit FriendViewController(QObject* parent = nullptr);

    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QString m_userId;
};
