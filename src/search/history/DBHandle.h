#pragma once

#include <QString>

class SqliteDatabase;

// The one database handle of the process, on the file "mirelo.db" in the application's data
// folder. Making the handle does not open the file; its users open and close it around each
// operation.
class DBHandle
{
public:
    DBHandle() = delete;

    // The database file's path. Makes the data folder when it is missing (the user's alone), so
    // that SQLite can create the file in it; a folder that cannot be made leaves a path that will
    // not open.
    static QString getDBPath();
    // The process-wide handle, made once (thread-safely) on the first call.
    static SqliteDatabase* getDBHandle();

    // The folder the file lives in: the application's data folder unless a test sets another one
    // (an empty text goes back to the data folder). The shared handle follows at once.
    static void setDataFolder(const QString& folder);
    static QString dataFolder();
};
