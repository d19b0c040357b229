#pragma once

#include <optional>

#include "platform/services/LocationService.h"

// The location of this machine, from its settings: MIRELO_LOCATION="latitude,longitude" gives the
// position (a fixed one in Beijing by default), MIRELO_LOCATION_FAIL=1 makes every start fail, as
// when the user has refused location access. A start reports one fix, or the failure, on the next
// turn of the run loop; a machine does not move, so no further fix follows. Writes to the service
// log ("location").
class LocalLocationService : public LocationService
{
    Q_OBJECT
public:
    explicit LocalLocationService(QObject* parent = nullptr);

    void setDesiredAccuracy(double metres) override { m_accuracy = metres; }
    void setDistanceFilter(double metres) override { m_distanceFilter = metres; }
    void setAllowsBackgroundLocationUpdates(bool allows) override { m_background = allows; }
    void startUserLocationService() override;
    void stopUserLocationService() override;
    bool isRunning() const override { return m_running; }

    double desiredAccuracy() const { return m_accuracy; }
    double distanceFilter() const { return m_distanceFilter; }
    bool allowsBackgroundLocationUpdates() const { return m_background; }

    // The configured position; nothing when the setting does not hold two numbers in range.
    static std::optional<LocationCoordinate> configuredCoordinate();

private:
    void report();

    double m_accuracy = 0;
    double m_distanceFilter = 0;
    bool m_background = false;
    bool m_running = false;
    // Counts starts, so that a report queued by an earlier start that was stopped is dropped.
    int m_generation = 0;
};
