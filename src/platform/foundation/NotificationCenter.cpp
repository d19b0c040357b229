/*
 * Keeps registrations in lists by notification name, each with a weak pointer to its observer and
 * to an optional sender, and a unique id. A post walks a copy of the name's list and calls each
 * block whose observer is alive, whose sender matches and whose id is still listed. An observer's
 * destruction removes its registrations through one connection per observer.
 */
#include "platform/foundation/NotificationCenter.h"

NotificationCenter* NotificationCenter::defaultCenter()
{
    // Made on the first call and never deleted.
    static NotificationCenter* center = new NotificationCenter;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const Block& block, QObject* sender)
{
    if (!observer || !block)
        return;
    Registration registration;
    registration.observer = observer;
    registration.sender = sender;
    // A sender given here that dies later matches no post, because anySender stays false.
    registration.anySender = sender == nullptr;
    registration.block = block;
    registration.id = m_nextId++;
    m_registrations[name].append(registration);
    // An observer registered for several names gets a single connection to destroyed.
    connect(observer, &QObject::destroyed, this, &NotificationCenter::forgetDestroyed, Qt::UniqueConnection);
}

void NotificationCenter::removeObserver(QObject* observer)
{
    for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it)
        it->removeIf([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name)
{
    auto it = m_registrations.find(name);
    if (it != m_registrations.end())
        it->removeIf([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::postNotification(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    const Notification notification{ name, object, userInfo };
    // Blocks may add or remove observers while they run: deliver to a snapshot, and skip any
    // registration that has been removed (or whose observer died) by the time its turn comes.
    const QList<Registration> snapshot = m_registrations.value(name);
    for (const Registration& registration : snapshot) {
        if (!registration.observer)
            continue;
        if (!registration.anySender && (registration.sender.isNull() || registration.sender != object))
            continue;
        // Ids are compared, not observers: one observer may hold several registrations under one
        // name.
        const QList<Registration>& current = m_registrations[name];
        const bool stillRegistered = std::any_of(current.begin(), current.end(), [&](const Registration& r) { return r.id == registration.id; });
        if (stillRegistered)
            registration.block(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    int count = 0;
    // Registrations whose observer is gone but not yet forgotten are not counted.
    for (const Registration& registration : m_registrations.value(name))
        count += registration.observer ? 1 : 0;
    return count;
}

void NotificationCenter::forgetDestroyed(QObject* observer)
{
    for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it)
        it->removeIf([observer](const Registration& r) { return r.observer.isNull() || r.observer == observer; });
}
