#include "Confinement.h"

#include "FileAccessRules.h"
#include "ProcessLimits.h"
#include "SyscallFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void report(const QString& lacking) { std::fprintf(stderr, "media program: %s\n", qPrintable(lacking)); }

// Whatever user runs the program, it keeps no privilege of root's: one that could raise its
// limits back or read any file.
bool dropCapabilities()
{
    __user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// Threads started afterwards inherit the nice value of the one that starts them.
bool lowerPriority()
{
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return false;
    return ::setpriority(PRIO_PROCESS, 0, std::min(current + Confinement::kNiceness, 19)) == 0;
}

} // namespace

bool Confinement::enter(int keep, QString* error)
{
    if (!ProcessLimits::apply(keep, error))
        return false;
    if (!dropCapabilities())
        report(QStringLiteral("the capabilities could not be dropped"));
    if (!lowerPriority())
        report(QStringLiteral("the priority could not be lowered"));
    for (const QString& lacking : FileAccessRules::apply())
        report(lacking);
    return true;
}

void Confinement::seal()
{
    const QString lacking = SyscallFilter::apply();
    if (!lacking.isEmpty())
        report(lacking);
}
