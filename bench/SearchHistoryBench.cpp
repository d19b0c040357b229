// Cost of one search in the history store: storing a keyword (with the trimming) and reading the
// history back through DBManager, which opens and closes the file around each operation, beside
// the same statements made with raw sqlite3 calls on the same kind of file, with the same journal
// and sync settings (SqliteSettings), opened and closed the same way. The store should cost no
// more than 1.1 times the raw calls.
#include "platform/sqlite/SqliteSettings.h"
#include "search/history/DBHandle.h"
#include "search/history/DBManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const char* const kKeyWords[] = { "周杰伦", "演唱会", "机场", "林知夏", "签售会", "综艺录制", "x' OR '1'='1" };

void BM_SearchHistoryThroughDBManager(benchmark::State& state)
{
    QTemporaryDir folder;
    DBHandle::setDataFolder(folder.path());
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DBManager::insertKeyWordToSearchHistoryTable(QString::fromUtf8(kKeyWords[turn++ % 7])));
        benchmark::DoNotOptimize(DBManager::querySearchHistoryTableByDesc());
    }
    DBHandle::setDataFolder({});
}
BENCHMARK(BM_SearchHistoryThroughDBManager)->Unit(benchmark::kMicrosecond);

// The same work by hand: open with the statement budget's progress handler, settings, table check
// (and the check of its columns when it is there), one transaction of select, delete, insert, the
// trimming query and its deletes, commit, close; then open, settings, table check, the read, close.
int countProgress(void* ticks)
{
    ++*static_cast<long long*>(ticks);
    return 0;
}

sqlite3* openRaw(const std::string& path)
{
    static long long ticks = 0;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_progress_handler(db, 1000, &countProgress, &ticks);
    sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + SqliteSettings::kJournalMode).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + SqliteSettings::kSynchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* exists = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)", -1, &exists, nullptr);
    sqlite3_bind_text(exists, 1, "SearchHistoryTable", -1, SQLITE_STATIC);
    const bool found = sqlite3_step(exists) == SQLITE_ROW;
    sqlite3_finalize(exists);
    if (found) {
        sqlite3_stmt* columns = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid", -1, &columns, nullptr);
        sqlite3_bind_text(columns, 1, "SearchHistoryTable", -1, SQLITE_STATIC);
        while (sqlite3_step(columns) == SQLITE_ROW) {}
        sqlite3_finalize(columns);
    }
    if (!found)
        sqlite3_exec(db, "CREATE TABLE SearchHistoryTable(id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,KeyWord TEXT)", nullptr, nullptr, nullptr);
    return db;
}

void runBound(sqlite3* db, const char* sql, const std::string& text)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {}
    sqlite3_finalize(statement);
}

void BM_SearchHistoryRawSqlite(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("mirelo.db")).toStdString();
    int turn = 0;
    for (auto _ : state) {
        const std::string keyWord = QString::fromUtf8(kKeyWords[turn++ % 7]).trimmed().toStdString();
        sqlite3* db = openRaw(path);
        sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt* duplicate = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM SearchHistoryTable WHERE KeyWord = ?", -1, &duplicate, nullptr);
        sqlite3_bind_text(duplicate, 1, keyWord.c_str(), int(keyWord.size()), SQLITE_TRANSIENT);
        const bool stored = sqlite3_step(duplicate) == SQLITE_ROW;
        sqlite3_finalize(duplicate);
        if (stored)
            runBound(db, "DELETE FROM SearchHistoryTable WHERE KeyWord = ?", keyWord);
        runBound(db, "INSERT INTO SearchHistoryTable(KeyWord) VALUES(?)", keyWord);
        std::vector<sqlite3_int64> older;
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM SearchHistoryTable ORDER  BY id DESC", -1, &rows, nullptr);
        for (int index = 0; sqlite3_step(rows) == SQLITE_ROW; ++index) {
            if (index >= 5)
                older.push_back(sqlite3_column_int64(rows, 0));
        }
        sqlite3_finalize(rows);
        for (sqlite3_int64 id : older) {
            sqlite3_stmt* remove = nullptr;
            sqlite3_prepare_v2(db, "DELETE FROM SearchHistoryTable WHERE id = ?", -1, &remove, nullptr);
            sqlite3_bind_int64(remove, 1, id);
            sqlite3_step(remove);
            sqlite3_finalize(remove);
        }
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        db = openRaw(path);
        std::vector<std::string> history;
        sqlite3_prepare_v2(db, "SELECT * FROM SearchHistoryTable ORDER  BY id DESC", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            history.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
        sqlite3_finalize(rows);
        sqlite3_close(db);
        benchmark::DoNotOptimize(history);
    }
}
BENCHMARK(BM_SearchHistoryRawSqlite)->Unit(benchmark::kMicrosecond);

} // namespace
