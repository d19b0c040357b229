#include "platform/foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kPermissionBits = 07777;

// What `path` names itself, a link being a link (S_IFLNK); nothing when nothing is there.
std::optional<struct stat> lookAt(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// The kind of what `path` names itself (S_IFLNK for a link); 0 when nothing is there.
mode_t kindAt(const QString& path)
{
    const std::optional<struct stat> info = lookAt(path);
    return info ? info->st_mode & S_IFMT : 0;
}

// Gives what `path` names the mode when it is of the kind wanted, as `found` showed it. Every
// open of a store asks again, so what is private already is left as it is: one look and nothing
// more, where a change of mode costs a handful of calls (the C library makes a change that does
// not follow links through a handle of its own). Never through a link: a link where a folder or
// file of the application's should be is left alone, and so is what it leads to, which may be any
// of the user's folders or files. AT_SYMLINK_NOFOLLOW also refuses a link put in place after the
// look.
bool tighten(const QString& path, const struct stat& found, mode_t kind, mode_t mode)
{
    if ((found.st_mode & S_IFMT) != kind)
        return false;
    if ((found.st_mode & kPermissionBits) == mode)
        return true;
    return ::fchmodat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (const std::optional<struct stat> found = lookAt(absolute))
        return tighten(absolute, *found, S_IFDIR, kFolderMode);

    // The missing folders, from the deepest up to the first one that exists.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    // Made with their permissions, which the umask can only narrow: no moment in which another
    // user could open one.
    const QDir root;
    for (const QString& folder : std::as_const(missing)) {
        if (!root.mkdir(folder, kFolderPermissions) && kindAt(folder) != S_IFDIR)
            return false;
    }
    return kindAt(absolute) == S_IFDIR;
}

bool PrivateFiles::makeFile(const QString& path)
{
    if (const std::optional<struct stat> found = lookAt(path))
        return tighten(path, *found, S_IFREG, kFileMode);
    QFile file(path);
    // NewOnly: a file that another process made in the meantime is not opened, and is tightened
    // below instead.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFilePermissions))
        return true;
    return restrictFile(path);
}

bool PrivateFiles::restrictFile(const QString& path)
{
    const std::optional<struct stat> found = lookAt(path);
    if (!found)
        return true;
    return tighten(path, *found, S_IFREG, kFileMode);
}

bool PrivateFiles::restrictFile(QFileDevice& file)
{
    // An open file is tightened through its handle, which is the file itself; one opened through
    // a link under its name is not the application's to change.
    if (file.handle() < 0 || kindAt(file.fileName()) == S_IFLNK)
        return file.handle() < 0 && restrictFile(file.fileName());
    struct stat info
    {
    };
    if (::fstat(file.handle(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & kPermissionBits) == kFileMode || ::fchmod(file.handle(), kFileMode) == 0;
}
