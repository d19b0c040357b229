/*
 * Tests the process-wide default NotificationCenter. An observer registers a callback under a
 * name, optionally for a single sender, and a post delivers a Notification carrying the sender and
 * userInfo. An observer stops receiving once its QObject is destroyed, even partway through a
 * delivery. Each test uses its own notification name because the center is shared across tests.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/foundation/NotificationCenter.h"

TEST(NotificationCenterTest, DeliversNameObjectAndUserInfo)
{
    QObject observer;
    QObject sender;
    Notification received;
    int calls = 0;
    // The callback captures locals by reference, so the observer is removed at the end, before
    // they go out of scope.
    NotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("PAY_FINISH"), [&](const Notification& n) {
        received = n;
        ++calls;
    });
    NotificationCenter::defaultCenter()->postNotification(
        QStringLiteral("PAY_FINISH"), &sender, { { QStringLiteral("responseCode"), QStringLiteral("9000") } });
    // A post under another name must not reach this observer, so calls stays at 1.
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("OTHER"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.object, &sender);
    EXPECT_EQ(received.userInfo.value(QStringLiteral("responseCode")).toString(), QStringLiteral("9000"));
    NotificationCenter::defaultCenter()->removeObserver(&observer);
}

TEST(NotificationCenterTest, ObserverForOneSenderIgnoresOthers)
{
    QObject observer;
    QObject wanted;
    QObject other;
    int calls = 0;
    NotificationCenter::defaultCenter()->addObserver(
        &observer, QStringLiteral("N"), [&](const Notification&) { ++calls; }, &wanted);
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("N"), &other);
    // A post with no sender does not reach an observer bound to one sender.
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("N"));
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("N"), &wanted);
    EXPECT_EQ(calls, 1);
    NotificationCenter::defaultCenter()->removeObserver(&observer);
}

// Destroying the observer alone, with no removeObserver call, drops its entry, so observerCount
// falls from 1 to 0.
TEST(NotificationCenterTest, ReleasedObserverIsNeverCalled)
{
    int calls = 0;
    {
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("GONE"), [&](const Notification&) { ++calls; });
        EXPECT_EQ(NotificationCenter::defaultCenter()->observerCount(QStringLiteral("GONE")), 1);
    }
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("GONE"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(NotificationCenter::defaultCenter()->observerCount(QStringLiteral("GONE")), 0);
}

TEST(NotificationCenterTest, AnObserverRemovedDuringDeliveryIsSkipped)
{
    QObject first;
    // The second observer is on the heap so the first one's callback can destroy it partway
    // through the same post; the post must then skip it.
    auto* second = new QObject;
    int secondCalls = 0;
    NotificationCenter::defaultCenter()->addObserver(&first, QStringLiteral("R"), [&](const Notification&) { delete second; });
    NotificationCenter::defaultCenter()->addObserver(second, QStringLiteral("R"), [&](const Notification&) { ++secondCalls; });
    NotificationCenter::defaultCenter()->postNotification(QStringLiteral("R"));
    EXPECT_EQ(secondCalls, 0);
    // Only the first observer is removed; the second one's entry went when it was deleted.
    NotificationCenter::defaultCenter()->removeObserver(&first);
}
