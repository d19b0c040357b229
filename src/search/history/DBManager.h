#pragma once

#include <QStringList>
#include <optional>

// The search history: the five newest distinct keywords, newest first, in the table
// "SearchHistoryTable" of the shared database. Each operation opens the file and closes it again.
// A table under that name that the store did not make (other columns) is left alone: every
// operation on it answers no.
class DBManager
{
public:
    DBManager() = delete;

    static constexpr int kHistoryLength = 5;
    static QString tableName() { return QStringLiteral("SearchHistoryTable"); }

    // True when the table exists afterwards.
    static bool createSearchHistoryTable();
    // Stores the keyword as the newest entry, dropping an older copy of it and every entry past
    // the fifth. False when the file cannot be opened, the table cannot be made or the keyword
    // cannot be stored (the history is then unchanged).
    static bool insertKeyWordToSearchHistoryTable(const QString& keyWord);
    // The stored keywords, newest first; nothing when the file cannot be opened or read, or the
    // table is not the store's own or cannot be made.
    static std::optional<QStringList> querySearchHistoryTableByDesc();
    // Empties the history (the table stays); true when there was no table, false when it is not
    // the store's own.
    static bool deleteAllSearchHistory();
};
