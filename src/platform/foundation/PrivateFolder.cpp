#include "platform/foundation/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

QString descriptorPath(int descriptor) { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

PrivateFolder::PrivateFolder(int descriptor)
    : m_descriptor(descriptor)
{
}

PrivateFolder::~PrivateFolder() { reset(); }

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    if (this != &other) {
        reset();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void PrivateFolder::reset()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

PrivateFolder PrivateFolder::open(const QString& path)
{
    if (path.isEmpty())
        return {};
    // O_PATH: held, not read, so a folder the user may not list is held all the same; O_NOFOLLOW
    // with O_DIRECTORY: the name itself must be a folder, not a link to one.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    PrivateFolder folder(descriptor);
    // What was opened is checked, not what the path names now.
    struct stat opened
    {
    };
    if (::fstat(descriptor, &opened) != 0 || !S_ISDIR(opened.st_mode) || opened.st_uid != ::geteuid() || (opened.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    // Without the descriptor table in /proc there is no path that leads to the held folder.
    struct stat reached
    {
    };
    if (::stat(QFile::encodeName(descriptorPath(descriptor)).constData(), &reached) != 0 || !sameFile(opened, reached))
        return {};
    return folder;
}

QString PrivateFolder::filePath(const QString& name) const { return isValid() ? descriptorPath(m_descriptor) + QLatin1Char('/') + name : QString(); }

PrivateFolder::Entry PrivateFolder::entry(const QString& name) const
{
    if (!isValid() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return Entry::Other;
    struct stat found
    {
    };
    if (::fstatat(m_descriptor, QFile::encodeName(name).constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Entry::None : Entry::Other;
    return S_ISSOCK(found.st_mode) && found.st_uid == ::geteuid() ? Entry::UsersSocket : Entry::Other;
}
