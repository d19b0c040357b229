/*
 * Simulates a location service that reports a single position read from the environment. A start
 * logs the chosen settings and queues one report for the next turn of the event loop. The report
 * reads the position and the failure switch at the moment it runs, then hands either the fix or
 * the error to the delegate. Stopping clears the running flag, and a generation counter makes sure
 * a report queued by an older start never fires.
 */
#include "platform/services/LocalLocationService.h"

#include <QTimer>

#include "platform/services/ServiceLog.h"

namespace {
const QString kService = QStringLiteral("location");
constexpr LocationCoordinate kDefaultCoordinate{ 39.908692, 116.397477 };
} // namespace

LocalLocationService::LocalLocationService(QObject* parent)
    : LocationService(parent)
{
}

std::optional<LocationCoordinate> LocalLocationService::configuredCoordinate()
{
    const QString setting = qEnvironmentVariable("MIRELO_LOCATION").trimmed();
    // An unset or blank setting gives the default position, which is not a failure.
    if (setting.isEmpty())
        return kDefaultCoordinate;
    const QStringList parts = setting.split(QLatin1Char(','));
    // "48.85, 2.35" splits into two parts. A single number, or a third part, gives nothing.
    if (parts.size() != 2)
        return std::nullopt;
    bool latitudeOk = false;
    bool longitudeOk = false;
    const double latitude = parts.at(0).trimmed().toDouble(&latitudeOk);
    const double longitude = parts.at(1).trimmed().toDouble(&longitudeOk);
    if (!latitudeOk || !longitudeOk || qAbs(latitude) > 90 || qAbs(longitude) > 180)
        return std::nullopt;
    return LocationCoordinate{ latitude, longitude };
}

void LocalLocationService::startUserLocationService()
{
    if (m_running)
        return;
    m_running = true;
    // Stop then start within the same turn queues two reports. The first one holds generation n
    // against the current n+1 and is dropped, so only one fix arrives.
    const int generation = ++m_generation;
    ServiceLog::shared()->append(kService, QStringLiteral("start"),
        { { QStringLiteral("accuracy"), m_accuracy }, { QStringLiteral("distanceFilter"), m_distanceFilter },
            { QStringLiteral("background"), m_background } });
    QTimer::singleShot(0, this, [this, generation] {
        if (m_running && generation == m_generation)
            report();
    });
}

void LocalLocationService::report()
{
    // The delegate is read when the report runs, not at start, so a delegate set after start()
    // still hears the fix.
    LocationServiceDelegate* target = delegate();
    const std::optional<LocationCoordinate> coordinate = configuredCoordinate();
    // The failure switch wins even over a valid position. The error text tells a refusal apart
    // from a malformed setting.
    if (qEnvironmentVariableIntValue("MIRELO_LOCATION_FAIL") == 1 || !coordinate) {
        const QString error
            = coordinate ? QStringLiteral("location access is refused") : QStringLiteral("MIRELO_LOCATION holds no valid \"latitude,longitude\"");
        ServiceLog::shared()->append(kService, QStringLiteral("fail"), { { QStringLiteral("error"), error } });
        if (target)
            target->didFailToLocateUserWithError(this, error);
        return;
    }
    ServiceLog::shared()->append(kService, QStringLiteral("update"),
        { { QStringLiteral("latitude"), coordinate->latitude }, { QStringLiteral("longitude"), coordinate->longitude } });
    if (target)
        target->didUpdateUserLocation(this, *coordinate);
}

void LocalLocationService::stopUserLocationService()
{
    if (!m_running)
        return;
    m_running = false;
    // A report already queued is not cancelled here. It finds m_running false when it runs and
    // does nothing.
    ServiceLog::shared()->append(kService, QStringLiteral("stop"));
}
