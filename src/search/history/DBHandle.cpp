/*
 * Keeps the process's single SQLite handle and the folder its file lives in.
 */
#include "search/history/DBHandle.h"

#include "platform/foundation/PrivateFiles.h"
#include "platform/sqlite/SqliteDatabase.h"

#include <QDir>
#include <QStandardPaths>
#include <mutex>

namespace {
QString& folderOverride()
{
    // Stays empty until a folder is set, and empty means the application data folder.
    static QString folder;
    return folder;
}
} // namespace

QString DBHandle::dataFolder()
{
    const QString& folder = folderOverride();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
}

void DBHandle::setDataFolder(const QString& folder)
{
    folderOverride() = folder;
    // The existing handle keeps its pointer and only its path changes; getDBPath makes the new
    // folder.
    getDBHandle()->setDatabasePath(getDBPath());
}

QString DBHandle::getDBPath()
{
    const QString folder = dataFolder();
    PrivateFiles::makeFolder(folder);
    return QDir(folder).filePath(QStringLiteral("mirelo.db"));
}

SqliteDatabase* DBHandle::getDBHandle()
{
    static std::once_flag once;
    static SqliteDatabase* handle = nullptr;
    // Lives until the process ends, like the file it stands for.
    std::call_once(once, [] { handle = new SqliteDatabase(getDBPath()); });
    return handle;
}
