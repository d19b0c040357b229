/*
 * Returns the system version: a value pinned by tests first, then the environment variable parsed
 * as a number, then kDefault.
 */
#include "platform/foundation/SystemVersion.h"

#include <QString>
#include <QtGlobal>

namespace {

std::optional<double>& pinned()
{
    static std::optional<double> version;
    return version;
}

} // namespace

double SystemVersion::current()
{
    if (pinned())
        return *pinned();
    bool ok = false;
    const double version = qEnvironmentVariable("MIRELO_SYSTEM_VERSION").toDouble(&ok);
    return ok ? version : kDefault;
}

void SystemVersion::pinForTesting(std::optional<double> version) { pinned() = version; }
