#pragma once

#include <QObject>
#include <QString>

#include "platform/ui/scroll/DelegatePointer.h"

class LocationService;

// A position on the earth in degrees.
struct LocationCoordinate
{
    double latitude = 0;
    double longitude = 0;
};

// What the location service tells its delegate, always on the main thread.
class LocationServiceDelegate
{
public:
    virtual ~LocationServiceDelegate() = default;

    virtual void didUpdateUserLocation(LocationService* service, const LocationCoordinate& coordinate) {}
    virtual void didFailToLocateUserWithError(LocationService* service, const QString& error) {}
};

// The user's location: started and stopped by its owner, it reports fixes or a failure to its
// delegate on the main thread, never inside the call that started it.
class LocationService : public QObject
{
    Q_OBJECT
public:
    // The best accuracy the device offers (metres).
    static constexpr double kAccuracyBest = -1;

    // A new service of the installed kind (the local one on this machine).
    static LocationService* create(QObject* parent);

    LocationServiceDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(LocationServiceDelegate* delegate) { m_delegate.reset(delegate); }

    virtual void setDesiredAccuracy(double metres) = 0;
    // The distance the user must move before another fix is reported.
    virtual void setDistanceFilter(double metres) = 0;
    virtual void setAllowsBackgroundLocationUpdates(bool allows) = 0;
    virtual void startUserLocationService() = 0;
    virtual void stopUserLocationService() = 0;
    virtual bool isRunning() const = 0;

protected:
    using QObject::QObject;

private:
    DelegatePointer<LocationServiceDelegate> m_delegate;
};
