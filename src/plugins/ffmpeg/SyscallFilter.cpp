#include "SyscallFilter.h"

#include <seccomp.h>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The highest address family a socket may ask for is below this (AF_MAX is 46 today).
constexpr int kFamilyCeiling = 64;

// A comparison of a call's argument `index`, both data set (libseccomp's SCMP_A0 and its kin
// leave the second out, which clang warns of).
scmp_arg_cmp argument(unsigned index, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) { return scmp_arg_cmp{ index, op, a, b }; }

class Filter
{
public:
    Filter()
        : m_context(seccomp_init(SCMP_ACT_ALLOW))
    {
    }
    ~Filter() { seccomp_release(m_context); }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool valid() const { return m_context != nullptr && m_result == 0; }
    int result() const { return m_result; }

    // Refuses `call` with `error`, whatever its arguments, or when the one comparison holds.
    void refuse(int call, int error) { record(seccomp_rule_add(m_context, SCMP_ACT_ERRNO(error), call, 0)); }
    void refuse(int call, int error, scmp_arg_cmp when) { record(seccomp_rule_add(m_context, SCMP_ACT_ERRNO(error), call, 1, when)); }

    int load()
    {
        // Every thread, those FFmpeg or the sound output started before the filter too.
        record(seccomp_attr_set(m_context, SCMP_FLTATR_CTL_TSYNC, 1));
        if (valid())
            record(seccomp_load(m_context));
        return m_result;
    }

private:
    void record(int result)
    {
        if (m_result == 0)
            m_result = result;
    }

    scmp_filter_ctx m_context;
    int m_result = 0;
};

void refuseProcesses(Filter& filter)
{
    filter.refuse(SCMP_SYS(execve), EPERM);
    filter.refuse(SCMP_SYS(execveat), EPERM);
    filter.refuse(SCMP_SYS(fork), EPERM);
    filter.refuse(SCMP_SYS(vfork), EPERM);
    // A thread shares everything of the program's; a process is a clone without CLONE_THREAD.
    filter.refuse(SCMP_SYS(clone), EPERM, argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
    // clone3's flags sit in a structure the filter cannot read: as on a kernel without it, the C
    // library falls back to clone, whose flags it can.
    filter.refuse(SCMP_SYS(clone3), ENOSYS);
}

void refuseOtherProcesses(Filter& filter)
{
    for (const int call : { SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(process_madvise),
             SCMP_SYS(pidfd_getfd), SCMP_SYS(kcmp), SCMP_SYS(pidfd_send_signal), SCMP_SYS(tkill) })
        filter.refuse(call, EPERM);
    // Signals only to itself (the C library's raise and abort name the program's own process):
    // not to the application, its process group or every process of the user's.
    const auto self = scmp_datum_t(::getpid());
    for (const int call : { SCMP_SYS(kill), SCMP_SYS(tgkill), SCMP_SYS(rt_sigqueueinfo), SCMP_SYS(rt_tgsigqueueinfo) })
        filter.refuse(call, EPERM, argument(0, SCMP_CMP_NE, self));
}

void refuseSockets(Filter& filter)
{
    for (int family = 0; family < kFamilyCeiling; ++family) {
        if (family != AF_INET && family != AF_INET6)
            filter.refuse(SCMP_SYS(socket), EAFNOSUPPORT, argument(0, SCMP_CMP_EQ, scmp_datum_t(family)));
    }
    filter.refuse(SCMP_SYS(socket), EAFNOSUPPORT, argument(0, SCMP_CMP_GE, scmp_datum_t(kFamilyCeiling)));
    // Only unix sockets come in pairs.
    filter.refuse(SCMP_SYS(socketpair), EAFNOSUPPORT);
}

void refuseTheSystem(Filter& filter)
{
    for (const int call : { SCMP_SYS(unshare), SCMP_SYS(setns), SCMP_SYS(mount), SCMP_SYS(umount2), SCMP_SYS(pivot_root),
             SCMP_SYS(chroot), SCMP_SYS(open_tree), SCMP_SYS(move_mount), SCMP_SYS(fsopen), SCMP_SYS(fsmount),
             SCMP_SYS(fspick), SCMP_SYS(mount_setattr), SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter),
             SCMP_SYS(io_uring_register), SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(userfaultfd),
             SCMP_SYS(keyctl), SCMP_SYS(add_key), SCMP_SYS(request_key), SCMP_SYS(setrlimit), SCMP_SYS(setpriority),
             SCMP_SYS(personality) })
        filter.refuse(call, EPERM);
    // prlimit64 also reads limits (getrlimit): only setting one is refused.
    filter.refuse(SCMP_SYS(prlimit64), EPERM, argument(2, SCMP_CMP_NE, 0));
    // Input pushed into the terminal the program's standard error may be would be typed there.
    filter.refuse(SCMP_SYS(ioctl), EPERM, argument(1, SCMP_CMP_EQ, TIOCSTI));
    filter.refuse(SCMP_SYS(ioctl), EPERM, argument(1, SCMP_CMP_EQ, TIOCLINUX));
}

} // namespace

QString SyscallFilter::apply()
{
    Filter filter;
    if (!filter.valid())
        return QStringLiteral("libseccomp could not make a filter: the program's system calls are not filtered");
    refuseProcesses(filter);
    refuseOtherProcesses(filter);
    refuseSockets(filter);
    refuseTheSystem(filter);
    const int result = filter.load();
    if (result != 0) {
        return QStringLiteral("the kernel refused the system call filter (%1): the program's system calls are not filtered")
            .arg(QString::fromLocal8Bit(strerror(-result)));
    }
    return {};
}
