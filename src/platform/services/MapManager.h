#pragma once

#include <QObject>
#include <QString>

// The map service's manager: it must be started with the access key before maps, geocoding and
// route searches work. One is made at launch and kept for the life of the process.
class MapManager : public QObject
{
    Q_OBJECT
public:
    // A new manager of the installed kind (the local one on this machine).
    static MapManager* create(QObject* parent);

    // False when the service refuses to start; nothing of the map works then.
    virtual bool start(const QString& accessKey) = 0;
    virtual bool isStarted() const = 0;

protected:
    using QObject::QObject;
};
