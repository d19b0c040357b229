#include "ProcessLimits.h"

#include <QList>

#include <cstdlib>
#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool limit(int resource, rlim_t value)
{
    const rlimit bound{ value, value };
    return ::setrlimit(resource, &bound) == 0;
}

void closeAllBut(int keep)
{
    QList<int> open;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(folder);
        while (const dirent* entry = ::readdir(folder)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd > 2 && fd != keep && fd != own)
                open << int(fd);
        }
        ::closedir(folder);
    }
    for (const int fd : open)
        ::close(fd);
}

} // namespace

bool ProcessLimits::apply(int keep, QString* error)
{
    // Gone with the application, even when it is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    closeAllBut(keep);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        *error = QStringLiteral("no-new-privileges");
        return false;
    }
    if (!limit(RLIMIT_CORE, 0)) {
        *error = QStringLiteral("the core dump limit");
        return false;
    }
    if (!limit(RLIMIT_NOFILE, kFileDescriptors)) {
        *error = QStringLiteral("the file descriptor limit");
        return false;
    }
    if (!limit(RLIMIT_FSIZE, kFileSize)) {
        *error = QStringLiteral("the file size limit");
        return false;
    }
    // Each thread's own malloc arena reserves 64 MB of address space before it holds a byte: two
    // arenas serve the player's few threads without spending the limit on reservations.
    ::mallopt(M_ARENA_MAX, 2);
    if (!limit(RLIMIT_AS, kAddressSpace)) {
        *error = QStringLiteral("the address space limit");
        return false;
    }
    return true;
}
