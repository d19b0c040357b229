#pragma once

// The journal and sync settings of every database file the application opens, in one place: the
// store and the benchmark that measures it against raw calls read them from here.
namespace SqliteSettings {
// SQLite's own default: a rollback journal deleted at the end of each transaction.
inline constexpr const char* kJournalMode = "DELETE";
// Every commit reaches the disk before it returns.
inline constexpr const char* kSynchronous = "FULL";
} // namespace SqliteSettings
