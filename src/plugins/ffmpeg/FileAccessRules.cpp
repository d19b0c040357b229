#include "FileAccessRules.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Landlock's system call interface as its documentation states it (linux/landlock.h on this
// system predates the rights used here). A newer kernel reads the smaller structures of an older
// ABI, and an older one refuses only fields it does not know that are not zero.
struct RulesetAttributes
{
    uint64_t handledFileAccess;
    uint64_t handledNetworkAccess; // ABI 4
    uint64_t scoped; // ABI 6
};

struct PathBeneathAttributes
{
    uint64_t allowedAccess;
    int32_t parentFd;
} __attribute__((packed));

constexpr unsigned kCreateRulesetVersion = 1u << 0;
constexpr int kRulePathBeneath = 1;

constexpr uint64_t kWriteFile = 1ull << 1;
constexpr uint64_t kReadFile = 1ull << 2;
constexpr uint64_t kReadDir = 1ull << 3;
// ABI 1 handles bits 0 to 12 (running, reading, writing, removing and making files; running is
// given nowhere); ABI 2 adds linking or renaming across folders, ABI 3 truncating, ABI 5 device
// ioctls.
constexpr uint64_t kFileAccessAbi1 = (1ull << 13) - 1;
constexpr uint64_t kRefer = 1ull << 13;
constexpr uint64_t kTruncate = 1ull << 14;
constexpr uint64_t kIoctlDevice = 1ull << 15;

constexpr uint64_t kBindTcp = 1ull << 0;
constexpr uint64_t kScopeAbstractUnixSocket = 1ull << 0;
constexpr uint64_t kScopeSignal = 1ull << 1;

int landlockAbi()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
    return abi < 0 ? 0 : int(abi);
}

uint64_t handledFileAccess(int abi)
{
    uint64_t handled = kFileAccessAbi1;
    if (abi >= 2)
        handled |= kRefer;
    if (abi >= 3)
        handled |= kTruncate;
    if (abi >= 5)
        handled |= kIoctlDevice;
    return handled;
}

// Allows `access` under `path` (masked to what a file may be given when it is one); false when
// the path cannot be opened (a missing one is no error).
bool allow(int ruleset, const QString& path, uint64_t access)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    PathBeneathAttributes rule{ access, fd };
    if (!QFileInfo(path).isDir())
        rule.allowedAccess &= ~kReadDir;
    const bool added = ::syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0) == 0;
    ::close(fd);
    return added;
}

} // namespace

QStringList FileAccessRules::readablePaths()
{
    // Not the program's own folder: beside an application unpacked into a folder of the user's it
    // would open that folder. Qt's plugins come from the system's.
    QStringList paths{
        // The libraries and what they load later (NSS modules, codecs, Qt's plugins, locales,
        // time zones, the certificates the system bundle links to).
        QStringLiteral("/usr"),
        QStringLiteral("/lib"),
        QStringLiteral("/lib64"),
        QStringLiteral("/etc/ld.so.cache"),
        // TLS: the certificate bundle and GnuTLS's configuration.
        QStringLiteral("/etc/ssl"),
        QStringLiteral("/etc/ca-certificates"),
        QStringLiteral("/etc/pki"),
        QStringLiteral("/etc/gnutls"),
        QStringLiteral("/etc/crypto-policies"),
        QStringLiteral("/etc/pkcs11"),
        // The name resolver.
        QStringLiteral("/etc/resolv.conf"),
        QStringLiteral("/etc/hosts"),
        QStringLiteral("/etc/host.conf"),
        QStringLiteral("/etc/nsswitch.conf"),
        QStringLiteral("/etc/gai.conf"),
        QStringLiteral("/etc/services"),
        QStringLiteral("/etc/protocols"),
        QStringLiteral("/etc/localtime"),
        // The sound server's client settings.
        QStringLiteral("/etc/pulse"),
        // The program's own: its limits and maps, the processor count.
        QStringLiteral("/proc/self"),
        QStringLiteral("/sys/devices/system/cpu"),
        QStringLiteral("/dev/urandom"),
        QStringLiteral("/dev/random"),
        QStringLiteral("/dev/zero"),
    };
    // The sound server's folder in the runtime folder, which its client looks into before it
    // connects (the application hands the runtime folder on only when the program plays sound);
    // not the runtime folder itself, which holds the application's event socket.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        paths << runtime + QStringLiteral("/pulse");
    return paths;
}

QStringList FileAccessRules::apply()
{
    const int abi = landlockAbi();
    if (abi < 1)
        return { QStringLiteral("the kernel offers no Landlock: the program's files are not confined") };
    QStringList lacking;
    RulesetAttributes attributes{ handledFileAccess(abi), 0, 0 };
    if (abi >= 4)
        attributes.handledNetworkAccess = kBindTcp;
    else
        lacking << QStringLiteral("the kernel's Landlock has no network rules: the program may listen on a TCP port");
    if (abi >= 6)
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    else
        lacking << QStringLiteral("the kernel's Landlock has no scopes: signals and unix sockets are held by the system call filter alone");
    const size_t size = abi >= 6 ? sizeof attributes : abi >= 4 ? offsetof(RulesetAttributes, scoped) : offsetof(RulesetAttributes, handledNetworkAccess);
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0)
        return { QStringLiteral("Landlock refused the program's rules (errno %1): its files are not confined").arg(errno) };
    const uint64_t readOnly = kReadFile | kReadDir;
    for (const QString& path : readablePaths())
        allow(ruleset, path, readOnly);
    // Written to and read from by the libraries; what is written goes nowhere.
    allow(ruleset, QStringLiteral("/dev/null"), kReadFile | kWriteFile | (attributes.handledFileAccess & kTruncate));
    const bool restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    const int error = errno;
    ::close(ruleset);
    if (!restricted)
        return { QStringLiteral("Landlock could not confine the program (errno %1): its files are not confined").arg(error) };
    return lacking;
}
