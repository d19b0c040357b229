/*
 * Wraps the rows of one prepared statement for reading: the constructor records each result
 * column's name and index, next() steps the statement, and every column getter returns a value
 * only while the set sits on a row. The statement is shared, and close() resets it before letting
 * go, which returns it to the cache. Moves carry the statement, the column map and the row flag
 * across and leave the source empty, so only one set ever steps or resets a given statement.
 */
#include "platform/sqlite/SqliteResultSet.h"

#include "platform/sqlite/SqliteStatement.h"

#include <QDebug>
#include <sqlite3.h>

SqliteResultSet::SqliteResultSet(std::shared_ptr<SqliteStatement> statement)
    : m_statement(std::move(statement))
{
    sqlite3_stmt* handle = m_statement->handle();
    // The names are known as soon as the statement is prepared, before any row is stepped. When
    // two columns share a name, insert keeps the later one's index, so reading by that name reads
    // the last such column.
    const int count = sqlite3_column_count(handle);
    for (int i = 0; i < count; ++i)
        m_columns.insert(QString::fromUtf8(sqlite3_column_name(handle, i)), i);
}

SqliteResultSet::~SqliteResultSet() { close(); }

SqliteResultSet::SqliteResultSet(SqliteResultSet&& other) noexcept
    : m_statement(std::move(other.m_statement))
    , m_columns(std::move(other.m_columns))
    , m_onRow(other.m_onRow)
{
    // The source keeps no statement after the move, so its destructor's close() resets nothing.
    other.m_onRow = false;
}

SqliteResultSet& SqliteResultSet::operator=(SqliteResultSet&& other) noexcept
{
    if (this != &other) {
        // The set's own statement is reset and released before it takes the other's, so a cached
        // statement is never left marked in use.
        close();
        m_statement = std::move(other.m_statement);
        m_columns = std::move(other.m_columns);
        m_onRow = other.m_onRow;
        other.m_onRow = false;
    }
    return *this;
}

bool SqliteResultSet::next()
{
    if (!m_statement)
        return false;
    // A statement cut off for running past its instruction budget arrives here as an error code,
    // which is logged and ends the rows like any other failure.
    const int rc = sqlite3_step(m_statement->handle());
    m_onRow = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        qWarning() << "sqlite: stepping through rows failed:" << sqlite3_errstr(rc);
    return m_onRow;
}

int SqliteResultSet::columnIndex(const QString& columnName) const
{
    // Before the first next(), after the last row, and on an empty set, every column reads as
    // missing: a null text, 0 or NULL.
    if (!m_statement || !m_onRow)
        return -1;
    return m_columns.value(columnName, -1);
}

QString SqliteResultSet::stringForColumn(const QString& columnName) const
{
    const int index = columnIndex(columnName);
    if (index < 0)
        return {};
    sqlite3_stmt* handle = m_statement->handle();
    if (sqlite3_column_type(handle, index) == SQLITE_NULL)
        return {};
    // The text first, then its length, as SQLite asks: the length is of the converted value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, index));
    const int bytes = sqlite3_column_bytes(handle, index);
    // Only a NULL column, handled above, gives a null text; a non-NULL value with no text comes
    // back empty but not null.
    if (!text)
        return QString(QLatin1String(""));
    return QString::fromUtf8(text, bytes);
}

qint64 SqliteResultSet::longLongForColumn(const QString& columnName) const
{
    const int index = columnIndex(columnName);
    // A missing column reads as 0, the same as an SQL NULL read as an integer, so columnIsNull is
    // the way to tell them apart.
    return index < 0 ? 0 : sqlite3_column_int64(m_statement->handle(), index);
}

bool SqliteResultSet::columnIsNull(const QString& columnName) const
{
    const int index = columnIndex(columnName);
    return index < 0 || sqlite3_column_type(m_statement->handle(), index) == SQLITE_NULL;
}

void SqliteResultSet::close()
{
    // The reset clears the bindings and the in-use mark, so the cache can hand the statement out
    // again.
    if (m_statement)
        m_statement->reset();
    m_statement.reset();
    m_onRow = false;
}
