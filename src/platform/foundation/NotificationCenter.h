#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

// One posted notification: its name, the object it is about (may be null) and a user-info map.
struct Notification
{
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// The in-process notification centre. An observer registers a block for a name, optionally only
// for one sending object; the registration ends when the observer is destroyed, so a released
// screen is never called back.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter* defaultCenter();

    // `sender` null means: from any object.
    void addObserver(QObject* observer, const QString& name, const Block& block, QObject* sender = nullptr);
    void removeObserver(QObject* observer);
    void removeObserver(QObject* observer, const QString& name);

    void postNotification(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

    int observerCount(const QString& name) const;

private:
    struct Registration
    {
        QPointer<QObject> observer;
        QPointer<QObject> sender;
        bool anySender = true;
        Block block;
        quint64 id = 0;
    };

    void forgetDestroyed(QObject* observer);

    QHash<QString, QList<Registration>> m_registrations;
    quint64 m_nextId = 1;
};
