#pragma once

#include <QString>

struct sqlite3_stmt;

// One prepared statement, possibly kept in its database's cache. `inUse` marks a statement whose
// rows are being read, so that the cache hands out a fresh one to a second user of the same SQL.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3_stmt* statement, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return m_statement; }
    const QString& sql() const { return m_sql; }
    bool inUse = false;
    // Resets the statement for its next use and clears its bound values.
    void reset();

private:
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
};
