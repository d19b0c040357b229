#pragma once

#include "platform/services/SystemApplication.h"

// This machine has no store and no phone settings: an address handed over is written to the
// service log ("system") and not opened; so is the badge number.
class LocalSystemApplication : public SystemApplication
{
    Q_OBJECT
public:
    explicit LocalSystemApplication(QObject* parent = nullptr);

    bool openURL(const QUrl& url) override;
    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const override { return m_badge; }

private:
    int m_badge = 0;
};
