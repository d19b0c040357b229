// An observer that another observer removes while a notification is being delivered, without
// being destroyed, gets no part of that notification.
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"

TEST(ObserverRemovedDuringPostTest, IsNotCalledForTheNotificationUnderWay)
{
    NotificationCenter* center = NotificationCenter::defaultCenter();
    const QString name = QStringLiteral("REMOVED_DURING_POST");
    QObject first;
    QObject second;
    int secondCalls = 0;
    center->addObserver(&first, name, [&](const Notification&) { center->removeObserver(&second, name); });
    center->addObserver(&second, name, [&](const Notification&) { ++secondCalls; });
    center->postNotification(name);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(center->observerCount(name), 1);
    center->removeObserver(&first);
}
