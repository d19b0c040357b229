#include "platform/foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool PrivateFiles::makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return QFile::setPermissions(absolute, kFolderPermissions);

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
        if (!root.mkdir(folder, kFolderPermissions) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(absolute).isDir();
}

bool PrivateFiles::makeFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return restrictFile(path);
    QFile file(path);
    // NewOnly: a file that another process made in the meantime is not opened, and is tightened
    // below instead.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFilePermissions))
        return true;
    return QFileInfo(path).isFile() && restrictFile(path);
}

bool PrivateFiles::restrictFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return !info.exists();
    return QFile::setPermissions(path, kFilePermissions);
}

bool PrivateFiles::restrictFile(QFileDevice& file) { return file.setPermissions(kFilePermissions); }
