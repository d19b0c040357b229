#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One thing an outside service did: which service, what, and the values that tell it apart.
struct ServiceEvent
{
    QString service;
    QString event;
    QVariantMap details;
};

// The diary of the local stand-ins for the phone's outside services (analytics, push notices,
// map, location, sharing, payment, the system's opener). Each entry is also written as a log
// line. The services put no secret in an entry: application keys go in, secrets do not.
class ServiceLog : public QObject
{
    Q_OBJECT
public:
    static ServiceLog* shared();

    void append(const QString& service, const QString& event, const QVariantMap& details = {});

    QList<ServiceEvent> entries() const { return m_entries; }
    // The entries of one service, oldest first.
    QList<ServiceEvent> entries(const QString& service) const;
    // "service:event" of every entry, oldest first: the order in which things happened.
    QStringList timeline() const;
    void clear();

Q_SIGNALS:
    void appended(const ServiceEvent& event);

private:
    using QObject::QObject;

    QList<ServiceEvent> m_entries;
};
