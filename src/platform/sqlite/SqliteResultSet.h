#pragma once

#include <QHash>
#include <QString>
#include <memory>

struct sqlite3_stmt;
class SqliteStatement;

// The rows of one query, stepped through in order. Reading a column by a name the query does not
// have gives a null text. Closing (or destroying) the set hands its statement back to the cache.
class SqliteResultSet
{
public:
    SqliteResultSet() = default;
    explicit SqliteResultSet(std::shared_ptr<SqliteStatement> statement);
    ~SqliteResultSet();
    SqliteResultSet(SqliteResultSet&& other) noexcept;
    SqliteResultSet& operator=(SqliteResultSet&& other) noexcept;
    SqliteResultSet(const SqliteResultSet&) = delete;
    SqliteResultSet& operator=(const SqliteResultSet&) = delete;

    // False when the query failed to start: such a set has no rows.
    bool isValid() const { return bool(m_statement); }
    // Moves to the next row; false after the last one (or on an error, which is logged).
    bool next();
    // The column's value as text (a number in its decimal form, a blob as its bytes read as
    // UTF-8); null for SQL NULL and for a column the query does not have.
    QString stringForColumn(const QString& columnName) const;
    qint64 longLongForColumn(const QString& columnName) const;
    bool columnIsNull(const QString& columnName) const;
    void close();

private:
    int columnIndex(const QString& columnName) const;

    std::shared_ptr<SqliteStatement> m_statement;
    QHash<QString, int> m_columns;
    bool m_onRow = false;
};
