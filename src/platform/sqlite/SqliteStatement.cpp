/*
 * Owns one sqlite3_stmt and finalises it on destruction; reset readies it for reuse and frees it
 * for the cache.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, const QString& sql)
    : m_statement(statement)
    , m_sql(sql)
{
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    inUse = false;
}
