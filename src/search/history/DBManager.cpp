#include "search/history/DBManager.h"

#include "platform/foundation/PrivateFiles.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "search/history/DBHandle.h"

#include <QDebug>
#include <QFileInfo>
#include <QList>

namespace {

// Opens the shared handle with its statement cache on; null when the file cannot be opened. The
// folder is the user's alone, made again if it has gone and closed if it was left open; the
// wrapper keeps the file so.
SqliteDatabase* openHandle()
{
    SqliteDatabase* db = DBHandle::getDBHandle();
    PrivateFiles::makeFolder(QFileInfo(db->databasePath()).path());
    if (!db->open()) {
        db->close();
        return nullptr;
    }
    db->setShouldCacheStatements(true);
    return db;
}

// Whether the table found under the store's name is the one the store makes: an "id" that is the
// integer primary key and a "KeyWord" text, nothing else. Another program's table (or one made to
// harm) is neither read nor written nor emptied.
bool isOwnTable(SqliteDatabase* db)
{
    SqliteResultSet columns
        = db->executeQuery(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), { DBManager::tableName() });
    QStringList found;
    while (columns.next())
        found << QStringLiteral("%1 %2 %3")
                     .arg(columns.stringForColumn(QStringLiteral("name")).toLower(), columns.stringForColumn(QStringLiteral("type")).toUpper(),
                         columns.stringForColumn(QStringLiteral("pk")));
    const bool own = found == QStringList{ QStringLiteral("id INTEGER 1"), QStringLiteral("keyword TEXT 0") };
    if (!own)
        qWarning() << "search history: the table in" << db->databasePath() << "is not the store's own; the history is left alone";
    return own;
}

// The table on an open handle: made when missing, refused when it is not the store's own. The
// handle stays open for the caller.
bool ensureTable(SqliteDatabase* db)
{
    if (db->tableExists(DBManager::tableName()))
        return isOwnTable(db);
    return db->executeUpdate(
        QStringLiteral("CREATE TABLE %1(id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,KeyWord TEXT)").arg(DBManager::tableName()));
}

// Drops every entry past the newest five, by id. Ids are read whole before any is deleted, so
// that no row is removed under a running query; a failed query trims nothing.
void trimHistory(SqliteDatabase* db)
{
    QList<qint64> older;
    SqliteResultSet rows = db->executeQuery(QStringLiteral("SELECT * FROM %1 ORDER  BY id DESC").arg(DBManager::tableName()));
    for (int index = 0; rows.next(); ++index) {
        if (index >= DBManager::kHistoryLength)
            older.append(rows.longLongForColumn(QStringLiteral("id")));
    }
    rows.close();
    for (qint64 id : std::as_const(older))
        db->executeUpdate(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(DBManager::tableName()), { id });
}

} // namespace

bool DBManager::createSearchHistoryTable()
{
    SqliteDatabase* db = openHandle();
    if (!db)
        return false;
    const bool made = ensureTable(db);
    db->close();
    return made;
}

bool DBManager::insertKeyWordToSearchHistoryTable(const QString& keyWord)
{
    SqliteDatabase* db = openHandle();
    if (!db)
        return false;
    if (!ensureTable(db) || !db->beginTransaction()) {
        db->close();
        return false;
    }
    // One transaction: removing the keyword's older copy counts only with the new row stored.
    const QString table = tableName();
    bool duplicate = false;
    {
        SqliteResultSet rows = db->executeQuery(QStringLiteral("SELECT * FROM %1 WHERE KeyWord = ?").arg(table), { keyWord });
        duplicate = rows.next();
    }
    if (duplicate)
        db->executeUpdate(QStringLiteral("DELETE FROM %1 WHERE KeyWord = ?").arg(table), { keyWord });
    if (!db->executeUpdate(QStringLiteral("INSERT INTO %1(KeyWord) VALUES(?)").arg(table), { keyWord })) {
        db->rollback();
        db->close();
        return false;
    }
    trimHistory(db);
    const bool committed = db->commit();
    if (!committed)
        db->rollback();
    db->close();
    return committed;
}

std::optional<QStringList> DBManager::querySearchHistoryTableByDesc()
{
    SqliteDatabase* db = openHandle();
    if (!db)
        return std::nullopt;
    if (!ensureTable(db)) {
        db->close();
        return std::nullopt;
    }
    QStringList keyWords;
    {
        SqliteResultSet rows = db->executeQuery(QStringLiteral("SELECT * FROM %1 ORDER  BY id DESC").arg(tableName()));
        while (rows.next())
            keyWords.append(rows.stringForColumn(QStringLiteral("KeyWord")));
    }
    db->close();
    return keyWords;
}

bool DBManager::deleteAllSearchHistory()
{
    SqliteDatabase* db = openHandle();
    if (!db)
        return false;
    if (!db->tableExists(tableName())) {
        db->close();
        return true;
    }
    if (!isOwnTable(db)) {
        db->close();
        return false;
    }
    const bool deleted = db->executeUpdate(QStringLiteral("DELETE FROM %1").arg(tableName()));
    db->close();
    return deleted;
}
