#pragma once

#include <QStringList>
#include <optional>

// The search history: the five newest distinct keywords, newest first, in the table
// "SearchHistoryTable" of the shared database. Each operation opens the file and closes it again.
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
    // The stored keywords, newest first; empty when there is no table and it cannot be made;
    // nothing when the file cannot be opened.
    static std::optional<QStringList> querySearchHistoryTableByDesc();
    // Empties the history (the table stays); true when there was no table.
    static bool deleteAllSearchHistory();
};
