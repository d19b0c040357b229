/*
 * Wraps one SQLite connection. Opening makes the file private, installs a progress handler that
 * caps the instructions a statement may run, and sets the journal mode and synchronous level from
 * SqliteSettings, failing if either does not take. Every statement goes through prepare, which
 * reuses a cached statement for the same SQL unless that statement is still being read. Prepare
 * also restarts the instruction count and binds values by position. executeUpdate steps its
 * statement to the end, while executeQuery hands it to a SqliteResultSet. Closing drops the cache
 * and the connection.
 */
#include "platform/sqlite/SqliteDatabase.h"

#include "platform/foundation/PrivateFiles.h"
#include "platform/sqlite/SqliteSettings.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QDebug>
#include <sqlite3.h>

namespace {
// How many instructions run between two calls of the progress handler.
constexpr int kProgressStep = 1000;
} // namespace

SqliteDatabase::SqliteDatabase(const QString& path)
    : m_path(path)
    , m_instructionLimit(SqliteSettings::kStatementInstructionLimit)
{
}

// SQLite calls this every kProgressStep instructions with this object as its argument, so the
// count moves in steps of 1000. With a limit of 5000, the sixth call reaches 6000 and interrupts
// the statement.
int SqliteDatabase::progressed(void* database)
{
    auto* self = static_cast<SqliteDatabase*>(database);
    self->m_instructionsRun += kProgressStep;
    // Non-zero interrupts the statement, which then fails with SQLITE_INTERRUPT.
    return self->m_instructionsRun > self->m_instructionLimit ? 1 : 0;
}

SqliteDatabase::~SqliteDatabase() { close(); }

void SqliteDatabase::setDatabasePath(const QString& path)
{
    // Closing first means neither the connection nor the cached statements of the old path carry
    // over to the new one.
    close();
    m_path = path;
}

bool SqliteDatabase::open()
{
    // A second open on an open connection succeeds without doing anything.
    if (m_db)
        return true;
    // SQLite makes a missing file by the umask, and its journal with the file's own permissions:
    // made private first (an empty file is an empty database), both stay the user's alone.
    if (!m_path.isEmpty() && !m_path.startsWith(QLatin1Char(':')) && !m_path.startsWith(QLatin1String("file:")))
        PrivateFiles::makeFile(m_path);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        qWarning() << "sqlite: cannot open" << m_path << ":" << (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // sqlite3_open_v2 may return a handle even when it fails, and that handle must still be
        // closed; closing a null handle does nothing.
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_progress_handler(m_db, kProgressStep, &SqliteDatabase::progressed, this);
    // A file that is not a database fails here, on its first read, rather than later.
    const QString settings = QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(SqliteSettings::kJournalMode));
    SqliteResultSet journal = executeQuery(settings);
    // journal_mode answers with a row naming the mode; an invalid statement or no row counts as
    // failure.
    const bool journalSet = journal.isValid() && journal.next();
    journal.close();
    if (!journalSet || !executeUpdate(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(SqliteSettings::kSynchronous)))) {
        close();
        return false;
    }
    return true;
}

void SqliteDatabase::close()
{
    m_cache.clear();
    if (!m_db)
        return;
    // sqlite3_close_v2 defers the close until result sets still held elsewhere are finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteDatabase::setShouldCacheStatements(bool cache)
{
    m_cacheStatements = cache;
    if (!cache)
        m_cache.clear();
}

bool SqliteDatabase::tableExists(const QString& tableName)
{
    SqliteResultSet rows
        = executeQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), { tableName });
    // Matches a table whose name equals the given one ignoring case, so "Users" finds "users".
    return rows.next();
}

bool SqliteDatabase::executeUpdate(const QString& sql, const QVariantList& values)
{
    std::shared_ptr<SqliteStatement> statement = prepare(sql, values);
    if (!statement)
        return false;
    int rc = sqlite3_step(statement->handle());
    // A statement such as a PRAGMA may answer with a row; run it to its end.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement->handle());
    // The statement is reset whatever the outcome, so it is back at its start for its next use.
    statement->reset();
    // A statement stopped by the progress handler ends with SQLITE_INTERRUPT and is reported here.
    if (rc != SQLITE_DONE) {
        logFailure("update failed", sql, rc);
        return false;
    }
    return true;
}

SqliteResultSet SqliteDatabase::executeQuery(const QString& sql, const QVariantList& values)
{
    std::shared_ptr<SqliteStatement> statement = prepare(sql, values);
    if (!statement)
        return {};
    return SqliteResultSet(std::move(statement));
}

std::shared_ptr<SqliteStatement> SqliteDatabase::prepare(const QString& sql, const QVariantList& values)
{
    if (!m_db) {
        qWarning() << "sqlite: statement on a closed database:" << sql;
        return {};
    }
    std::shared_ptr<SqliteStatement> statement;
    if (m_cacheStatements) {
        // The cache is keyed by the exact SQL text, so a difference in spacing makes a separate
        // entry.
        statement = m_cache.value(sql);
        // A statement whose rows are still being read is left to its reader.
        if (statement && statement->inUse)
            statement.reset();
    }
    if (!statement) {
        sqlite3_stmt* handle = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &handle, nullptr);
        if (rc != SQLITE_OK || !handle) {
            logFailure("cannot prepare", sql, rc);
            // Finalising a null handle does nothing, so this covers both failure cases.
            sqlite3_finalize(handle);
            return {};
        }
        statement = std::make_shared<SqliteStatement>(handle, sql);
        // A new statement made because the cached one was in use is not cached; the cached one
        // keeps its slot.
        if (m_cacheStatements && !m_cache.contains(sql))
            m_cache.insert(sql, statement);
    }
    statement->inUse = true;
    // Its budget starts now and covers every row read from it.
    m_instructionsRun = 0;
    if (!bind(*statement, values)) {
        statement->reset();
        return {};
    }
    return statement;
}

bool SqliteDatabase::bind(SqliteStatement& statement, const QVariantList& values)
{
    sqlite3_stmt* handle = statement.handle();
    // The count must match exactly: two placeholders with three values fail before anything is
    // bound.
    if (sqlite3_bind_parameter_count(handle) != values.size()) {
        qWarning() << "sqlite: the statement takes" << sqlite3_bind_parameter_count(handle) << "values, given" << values.size() << ":"
                   << statement.sql();
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        // SQLite numbers its parameters from 1.
        const int position = i + 1;
        int rc = SQLITE_OK;
        // A null QVariant binds NULL whatever its type.
        if (value.isNull()) {
            rc = sqlite3_bind_null(handle, position);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                // Each listed integer type, and Bool, binds as a 64-bit integer; true becomes 1.
                rc = sqlite3_bind_int64(handle, position, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(handle, position, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
                // array is gone after the break.
                rc = sqlite3_bind_blob64(handle, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Any other type binds as its QVariant::toString() text in UTF-8.
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(handle, position, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            logFailure("cannot bind a value", statement.sql(), rc);
            return false;
        }
    }
    return true;
}

// IMMEDIATE takes the write lock at the start, so a conflicting writer makes this call fail
// instead of a later write.
bool SqliteDatabase::beginTransaction() { return executeUpdate(QStringLiteral("BEGIN IMMEDIATE TRANSACTION")); }

bool SqliteDatabase::commit() { return executeUpdate(QStringLiteral("COMMIT TRANSACTION")); }

bool SqliteDatabase::rollback() { return executeUpdate(QStringLiteral("ROLLBACK TRANSACTION")); }

// Autocommit is off only inside a transaction; a closed database reports false.
bool SqliteDatabase::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

QString SqliteDatabase::lastErrorMessage() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

// The connection's own message is used while it is open, otherwise the generic text for the code.
void SqliteDatabase::logFailure(const char* what, const QString& sql, int rc) const
{
    // The SQL text holds placeholders only; the values bound to them are never logged.
    qWarning().noquote() << "sqlite:" << what << "(" << (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)) << "):" << sql;
}
