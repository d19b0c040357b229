// The search history file: the five newest distinct keywords, newest first, kept across opens;
// keywords bound as values whatever they hold; a folder that cannot be made and a failed insert
// leave the history as it was.
#include "SearchHistoryFixture.h"
#include "support/FileModes.h"
#include "support/LogCapture.h"
#include "support/RowName.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "search/history/DBHandle.h"
#include "search/history/DBManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Keys = QStringList;

class SearchHistoryStoreTest : public ::testing::Test
{
protected:
    static Keys history() { return DBManager::querySearchHistoryTableByDesc().value_or(Keys{ QStringLiteral("<nothing>") }); }

    // The ids stored, newest first, read beside the store.
    qint64 largestId() const
    {
        SqliteDatabase db(folder.databasePath());
        EXPECT_TRUE(db.open());
        SqliteResultSet rows = db.executeQuery(QStringLiteral("SELECT max(id) AS top FROM SearchHistoryTable"));
        return rows.next() ? rows.longLongForColumn(QStringLiteral("top")) : -1;
    }

    SearchHistoryFolder folder;
};

TEST_F(SearchHistoryStoreTest, TheFileLivesInTheDataFolderAndTheHandleIsOne)
{
    EXPECT_EQ(DBHandle::getDBPath(), folder.databasePath());
    EXPECT_EQ(DBHandle::getDBHandle(), DBHandle::getDBHandle());
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
}

TEST_F(SearchHistoryStoreTest, TheHistoryKeepsTheFiveNewestDistinctKeywordsNewestFirst)
{
    // A fresh installation: the first read makes the file and an empty table.
    EXPECT_EQ(history(), Keys{});
    EXPECT_TRUE(QFileInfo::exists(folder.databasePath()));
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());

    for (const char* k : { "k1", "k2", "k3", "k4", "k5", "k6" })
        EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QString::fromLatin1(k)));
    EXPECT_EQ(history(), (Keys{ "k6", "k5", "k4", "k3", "k2" }));

    // A stored keyword moves to the front; the oldest is gone for good.
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k3")));
    EXPECT_EQ(history(), (Keys{ "k3", "k6", "k5", "k4", "k2" }));

    // Case and a trailing blank make different entries.
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("K3")));
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k3 ")));
    EXPECT_EQ(history(), (Keys{ "k3 ", "K3", "k3", "k6", "k5" }));

    // Emptying keeps the table; ids keep growing after it.
    const qint64 before = largestId();
    EXPECT_TRUE(DBManager::deleteAllSearchHistory());
    EXPECT_EQ(history(), Keys{});
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("新")));
    EXPECT_EQ(history(), Keys{ "新" });
    EXPECT_GT(largestId(), before);
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
}

TEST_F(SearchHistoryStoreTest, AStoreOrAnEmptyingWithoutTableWorks)
{
    EXPECT_TRUE(DBManager::deleteAllSearchHistory());
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("first")));
    EXPECT_EQ(history(), Keys{ "first" });
}

struct HostileKeyword
{
    const char* name;
    QString keyWord;
};

class HostileKeywordTest : public SearchHistoryStoreTest, public ::testing::WithParamInterface<HostileKeyword>
{
};

TEST_P(HostileKeywordTest, IsStoredEqualToItselfAndRemovesNothingElse)
{
    const QString& hostile = GetParam().keyWord;
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("a")));
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("x")));
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(hostile));
    EXPECT_EQ(history(), (Keys{ hostile, "x", "a" }));
    // Stored again, it moves to the front without touching the others.
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("b")));
    EXPECT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(hostile));
    EXPECT_EQ(history(), (Keys{ hostile, "b", "x", "a" }));
}

INSTANTIATE_TEST_SUITE_P(Keywords, HostileKeywordTest,
    ::testing::Values(HostileKeyword{ "single quote", QStringLiteral("rock 'n' roll") },
        HostileKeyword{ "percent and underscore", QStringLiteral("100%_") }, HostileKeyword{ "always true", QStringLiteral("x' OR '1'='1") },
        HostileKeyword{ "drop table", QStringLiteral("'); DROP TABLE SearchHistoryTable; --") },
        HostileKeyword{ "chinese", QStringLiteral("周杰伦 演唱会") }, HostileKeyword{ "ten thousand characters", QString(10000, QChar(u'星')) }),
    RowNamed());

TEST_F(SearchHistoryStoreTest, AFolderThatCannotBeMadeAnswersNoAndNothing)
{
    // A folder under a regular file cannot be made, not even by root.
    QFile blocker(folder.path() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DBHandle::setDataFolder(blocker.fileName() + QStringLiteral("/data"));

    EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k")));
    EXPECT_FALSE(DBManager::createSearchHistoryTable());
    EXPECT_FALSE(DBManager::querySearchHistoryTableByDesc().has_value());
    EXPECT_FALSE(DBManager::deleteAllSearchHistory());
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
}

// The history is the user's alone whatever the umask: the folders the store makes are 0700 and
// the file 0600, and ones an earlier run left open to everyone are closed at the next use.
TEST_F(SearchHistoryStoreTest, TheFoldersMadeAndTheFileAreTheUsersAlone)
{
    ScopedUmask permissive(0);
    const QString made = folder.path() + QStringLiteral("/made");
    const QString data = made + QStringLiteral("/data");
    const QString file = data + QStringLiteral("/mirelo.db");
    DBHandle::setDataFolder(data);

    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k1")));
    EXPECT_EQ(fileMode(made), 0700);
    EXPECT_EQ(fileMode(data), 0700);
    EXPECT_EQ(fileMode(file), 0600);

    ASSERT_TRUE(setFileMode(data, 0777));
    ASSERT_TRUE(setFileMode(file, 0666));
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k2")));
    EXPECT_EQ(fileMode(made), 0700);
    EXPECT_EQ(fileMode(data), 0700);
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(history(), (Keys{ "k2", "k1" }));
}

// Each operation opens the file anew; what an earlier one tightened is not taken on trust: a
// new folder, a file that failed to open and was then made anew by another program, and a file
// made anew between two operations are each made the user's alone again.
TEST_F(SearchHistoryStoreTest, AChangedFolderOrAFileMadeAnewIsTightenedAgain)
{
    ScopedUmask permissive(0);
    const QString first = folder.path() + QStringLiteral("/first");
    DBHandle::setDataFolder(first);
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k1")));

    // Another folder: made private, and its file too.
    const QString second = folder.path() + QStringLiteral("/second");
    DBHandle::setDataFolder(second);
    ASSERT_TRUE(setFileMode(second, 0777));
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k2")));
    EXPECT_EQ(fileMode(second), 0700);
    EXPECT_EQ(fileMode(second + QStringLiteral("/mirelo.db")), 0600);

    // A file that is no database fails to open; made anew, open to all, it is tightened at the
    // next open.
    const QString file = second + QStringLiteral("/mirelo.db");
    ASSERT_TRUE(QFile::remove(file));
    {
        QFile junk(file);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'z'));
    }
    EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k3")));
    ASSERT_TRUE(QFile::remove(file));
    {
        QFile fresh(file);
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(setFileMode(file, 0666));
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k4")));
    EXPECT_EQ(fileMode(file), 0600);

    // Back in the first folder, whose file another program replaced in the meantime.
    DBHandle::setDataFolder(first);
    const QString firstFile = first + QStringLiteral("/mirelo.db");
    ASSERT_TRUE(QFile::remove(firstFile));
    ASSERT_TRUE(setFileMode(first, 0755));
    EXPECT_EQ(history(), Keys{});
    EXPECT_EQ(fileMode(first), 0700);
    EXPECT_EQ(fileMode(firstFile), 0600);
}

TEST_F(SearchHistoryStoreTest, AFailedInsertLeavesTheHistoryUnchanged)
{
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("kept")));
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("newest")));
    {
        SqliteDatabase db(folder.databasePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(
            db.executeUpdate(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SearchHistoryTable BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    // The older copy of "kept" is not lost with the refused insert.
    EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("kept")));
    EXPECT_EQ(history(), (Keys{ "newest", "kept" }));
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
}

TEST_F(SearchHistoryStoreTest, AFileThatIsNoDatabaseAnswersNoAndNothing)
{
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'z'));
    file.close();
    EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k")));
    EXPECT_FALSE(DBManager::querySearchHistoryTableByDesc().has_value());
    EXPECT_FALSE(DBManager::deleteAllSearchHistory());
}

// A table under the store's name that another program made (or that was made to harm) is never
// read, written or emptied: each operation answers no and the file keeps what it held.
struct ForeignTable
{
    const char* name;
    const char* create;
};

class ForeignTableTest : public SearchHistoryStoreTest, public ::testing::WithParamInterface<ForeignTable>
{
};

TEST_P(ForeignTableTest, IsLeftAloneAndAnswersNo)
{
    {
        SqliteDatabase db(folder.databasePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(QString::fromLatin1(GetParam().create)));
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO SearchHistoryTable(rowid) VALUES(7)")));
    }
    EXPECT_FALSE(DBManager::querySearchHistoryTableByDesc().has_value());
    EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("k")));
    EXPECT_FALSE(DBManager::deleteAllSearchHistory());
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
    SqliteDatabase db(folder.databasePath());
    ASSERT_TRUE(db.open());
    SqliteResultSet rows = db.executeQuery(QStringLiteral("SELECT count(*) AS n FROM SearchHistoryTable"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.longLongForColumn(QStringLiteral("n")), 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, ForeignTableTest,
    ::testing::Values(ForeignTable{ "other columns", "CREATE TABLE SearchHistoryTable(name TEXT, visits INTEGER)" },
        ForeignTable{ "a text id", "CREATE TABLE SearchHistoryTable(id TEXT, KeyWord TEXT)" },
        ForeignTable{ "an extra column", "CREATE TABLE SearchHistoryTable(id INTEGER PRIMARY KEY, KeyWord TEXT, owner TEXT)" },
        ForeignTable{ "keyword as a number", "CREATE TABLE SearchHistoryTable(id INTEGER PRIMARY KEY, KeyWord INTEGER)" }),
    RowNamed());

// A trigger that never ends, written into the file: the store's statement is cut short by its
// budget and fails, and the history stays as it was. The budget counts instructions, not time;
// a statement it does not stop is a hang, which the test runner's time-out ends.
TEST_F(SearchHistoryStoreTest, ATriggerThatNeverEndsCannotHoldTheApplication)
{
    ASSERT_TRUE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("kept")));
    {
        SqliteDatabase db(folder.databasePath());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(
            QStringLiteral("CREATE TRIGGER forever AFTER INSERT ON SearchHistoryTable BEGIN "
                           "SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n); END")));
    }
    QStringList logged;
    {
        LogCapture capture;
        EXPECT_FALSE(DBManager::insertKeyWordToSearchHistoryTable(QStringLiteral("new")));
        logged = capture.lines();
    }
    // Stopped by the statement's budget, not by anything else that fails.
    EXPECT_FALSE(logged.filter(QStringLiteral("( interrupted )")).isEmpty()) << logged.join('\n').toStdString();
    EXPECT_EQ(history(), Keys{ "kept" });
    EXPECT_FALSE(DBHandle::getDBHandle()->isOpen());
}

} // namespace
