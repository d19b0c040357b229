#pragma once

#include <QtGlobal>

// The journal and sync settings of every database file the application opens, in one place: the
// store and the benchmark that measures it against raw calls read them from here.
namespace SqliteSettings {
// SQLite's own default: a rollback journal deleted at the end of each transaction.
inline constexpr const char* kJournalMode = "DELETE";
// Every commit reaches the disk before it returns.
inline constexpr const char* kSynchronous = "FULL";
// The most virtual-machine instructions one statement may run, its rows and the triggers it fires
// included, before it is interrupted: far more than the application's own statements need, and
// a small fraction of a second, so that a file made to loop (a trigger or a query that never
// ends) cannot hold the application.
inline constexpr qint64 kStatementInstructionLimit = 20'000'000;
} // namespace SqliteSettings
