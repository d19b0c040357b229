#pragma once

#include "platform/sqlite/SqliteResultSet.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>

struct sqlite3;
class SqliteStatement;

// A thin handle on one SQLite file: open and close, an optional cache of prepared statements,
// updates and queries whose values are always bound (never written into the SQL text), and
// transactions. Failures are logged with SQLite's message and the SQL text, never with the bound
// values, and reported as false or an empty result set. Every statement runs within a budget of
// instructions (SqliteSettings::kStatementInstructionLimit, or setInstructionLimit): one that
// would run longer is interrupted and fails like any other.
class SqliteDatabase
{
public:
    explicit SqliteDatabase(const QString& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    QString databasePath() const { return m_path; }
    void setDatabasePath(const QString& path);

    // Opens the file, creating it when missing, and applies the journal and sync settings. The
    // file is the user's alone (0600), an existing one tightened; so is its journal.
    // Opening a handle that is already open succeeds without doing anything.
    bool open();
    bool isOpen() const { return m_db != nullptr; }
    // Finalises every statement and closes the file; closing a closed handle does nothing.
    void close();

    void setShouldCacheStatements(bool cache);
    bool shouldCacheStatements() const { return m_cacheStatements; }

    bool tableExists(const QString& tableName);
    // Runs one statement that returns no rows; `values` bind to its "?" placeholders in order
    // (QString as text, integers as integers, a null QVariant as NULL, QByteArray as a blob).
    bool executeUpdate(const QString& sql, const QVariantList& values = {});
    SqliteResultSet executeQuery(const QString& sql, const QVariantList& values = {});

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastErrorMessage() const;

    // The budget of each statement that starts from now on, in instructions.
    void setInstructionLimit(qint64 instructions) { m_instructionLimit = instructions; }
    qint64 instructionLimit() const { return m_instructionLimit; }

private:
    static int progressed(void* database);
    std::shared_ptr<SqliteStatement> prepare(const QString& sql, const QVariantList& values);
    bool bind(SqliteStatement& statement, const QVariantList& values);
    void logFailure(const char* what, const QString& sql, int rc) const;

    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_cacheStatements = false;
    QHash<QString, std::shared_ptr<SqliteStatement>> m_cache;
    qint64 m_instructionLimit;
    // Instructions the statement started last has run, counted by the progress handler.
    qint64 m_instructionsRun = 0;
};
