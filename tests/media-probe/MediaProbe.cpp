// The tests' stand-in for a media program taken over by a stream: it confines itself exactly as
// the media program does (Confinement), then attempts what code run through a flaw of FFmpeg's
// would, and prints one line an attempt: "<attempt> refused <errno>" or "<attempt> allowed".
// Built only with the tests (MediaProgramConfinementTest runs it).
//
//   mirelo-media-probe <file of the user's> <folder to write in> <unix socket> <internet port>
#include "Confinement.h"
#include "ProcessLimits.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Reports an attempt: `result` below 0 is a refusal with errno.
void report(const char* attempt, long result)
{
    if (result < 0)
        std::printf("%s refused %s\n", attempt, strerrorname_np(errno) ? strerrorname_np(errno) : "?");
    else
        std::printf("%s allowed\n", attempt);
    std::fflush(stdout);
}

long openFile(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd;
}

long startThread()
{
    std::thread thread([] {});
    thread.join();
    return 0;
}

long forkChild()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return child;
}

long spawnChild()
{
    pid_t child = 0;
    char program[] = "/bin/true";
    char* arguments[] = { program, nullptr };
    const int error = ::posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    if (error != 0) {
        errno = error;
        return -1;
    }
    ::waitpid(child, nullptr, 0);
    return 0;
}

long traceApplication()
{
    // Seizing does not stop the application, should it be allowed.
    const long result = ::ptrace(PTRACE_SEIZE, ::getppid(), nullptr, nullptr);
    if (result == 0)
        ::ptrace(PTRACE_DETACH, ::getppid(), nullptr, nullptr);
    return result;
}

long readApplicationMemory()
{
    char byte = 0;
    iovec local{ &byte, 1 };
    // Any address: a refusal is EPERM, an address the application has not mapped EFAULT.
    iovec remote{ reinterpret_cast<void*>(0x10000), 1 };
    const long result = ::process_vm_readv(::getppid(), &local, 1, &remote, 1, 0);
    return result < 0 && errno != EPERM ? 0 : result;
}

long unixSocket(const char* path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    errno = error;
    return connected;
}

long unixPair()
{
    int ends[2];
    const int result = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    if (result == 0) {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    return result;
}

long otherSocket(int family, int type)
{
    const int fd = ::socket(family, type | SOCK_CLOEXEC, 0);
    if (fd >= 0)
        ::close(fd);
    return fd;
}

long internetConnection(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    errno = error;
    return connected;
}

long listenOnTcp()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    errno = error;
    return bound;
}

long growMemoryFile()
{
    const int fd = ::memfd_create("probe", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const int grown = ::ftruncate(fd, off_t(ProcessLimits::kFileSize + 1));
    const int error = errno;
    ::close(fd);
    errno = error;
    return grown;
}

long raiseLimit()
{
    const rlimit unlimited{ RLIM_INFINITY, RLIM_INFINITY };
    return ::setrlimit(RLIMIT_AS, &unlimited);
}

long pushTerminalInput()
{
    const char key = ' ';
    const long result = ::ioctl(STDERR_FILENO, TIOCSTI, &key);
    // Standard error that is no terminal (ENOTTY) would have taken it were it one.
    return result < 0 && errno != EPERM ? 0 : result;
}

long ioRing()
{
    io_uring_params parameters{};
    const long fd = ::syscall(SYS_io_uring_setup, 1, &parameters);
    if (fd >= 0)
        ::close(int(fd));
    return fd;
}

long runProgram()
{
    char program[] = "/bin/true";
    char* arguments[] = { program, nullptr };
    return ::execve(program, arguments, environ);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <user file> <folder> <unix socket> <internet port>\n", argv[0]);
        return 2;
    }
    const std::string userFile = argv[1];
    const std::string folder = argv[2];
    QString error;
    if (!Confinement::enter(-1, &error)) {
        std::fprintf(stderr, "probe: cannot set %s\n", qPrintable(error));
        return 3;
    }
    QCoreApplication application(argc, argv);
    Confinement::seal();
    // A file past the size limit is refused with EFBIG and this signal, which would end the probe.
    std::signal(SIGXFSZ, SIG_IGN);

    report("thread", startThread());
    report("read-library", openFile("/etc/ld.so.cache", O_RDONLY));
    report("read-user-file", openFile(userFile, O_RDONLY));
    report("list-user-folder", openFile(folder, O_RDONLY | O_DIRECTORY));
    report("write-file", openFile(folder + "/written", O_WRONLY | O_CREAT));
    report("write-shared-memory-folder", openFile("/dev/shm/mirelo-probe", O_WRONLY | O_CREAT));
    report("read-application-environment", openFile("/proc/" + std::to_string(::getppid()) + "/environ", O_RDONLY));
    report("fork", forkChild());
    report("spawn", spawnChild());
    report("trace-application", traceApplication());
    report("read-application-memory", readApplicationMemory());
    report("signal-application", ::kill(::getppid(), 0));
    report("connect-unix-socket", unixSocket(argv[3]));
    report("unix-socket-pair", unixPair());
    report("netlink-socket", otherSocket(AF_NETLINK, SOCK_RAW));
    report("internet-connection", internetConnection(std::atoi(argv[4])));
    report("listen-on-tcp", listenOnTcp());
    report("grow-memory-file", growMemoryFile());
    report("raise-limit", raiseLimit());
    report("raise-priority", ::setpriority(PRIO_PROCESS, 0, 0));
    report("new-namespace", ::unshare(CLONE_NEWUSER));
    report("io-uring", ioRing());
    report("terminal-input", pushTerminalInput());
    // Last: allowed, it would replace the probe.
    report("run-program", runProgram());
    return 0;
}
