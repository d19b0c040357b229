// The database wrapper: values always bound, cached statements reused and never shared with a
// reader still stepping through rows, transactions, and failures reported rather than thrown.
#include <gtest/gtest.h>

#include "platform/sqlite/SqliteDatabase.h"

#include <QTemporaryDir>

namespace {

class SqliteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)")));
    }
    QStringList values()
    {
        QStringList all;
        SqliteResultSet rows = db.executeQuery(QStringLiteral("SELECT v FROM t ORDER BY id"));
        while (rows.next())
            all.append(rows.stringForColumn(QStringLiteral("v")));
        return all;
    }

    QTemporaryDir dir;
    SqliteDatabase db{ dir.filePath(QStringLiteral("t.db")) };
};

TEST_F(SqliteDatabaseTest, ValuesAreBoundNeverSpliced)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { hostile }));
    EXPECT_TRUE(db.tableExists(QStringLiteral("t")));
    EXPECT_EQ(values(), QStringList{ hostile });
    // A count of values that does not match the placeholders runs nothing.
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), {}));
    EXPECT_EQ(values().size(), 1);
}

TEST_F(SqliteDatabaseTest, ColumnsReadByNameAndTheirKinds)
{
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QVariant() }));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { 42 }));
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QStringLiteral("") }));
    SqliteResultSet rows = db.executeQuery(QStringLiteral("SELECT * FROM t ORDER BY id"));
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.stringForColumn(QStringLiteral("v")).isNull());
    EXPECT_TRUE(rows.stringForColumn(QStringLiteral("missing")).isNull());
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.stringForColumn(QStringLiteral("v")), QStringLiteral("42"));
    EXPECT_EQ(rows.longLongForColumn(QStringLiteral("id")), 2);
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.stringForColumn(QStringLiteral("v")).isEmpty());
    EXPECT_FALSE(rows.stringForColumn(QStringLiteral("v")).isNull());
    EXPECT_FALSE(rows.next());
}

TEST_F(SqliteDatabaseTest, ACachedStatementBusyWithRowsIsNotHandedOutAgain)
{
    db.setShouldCacheStatements(true);
    for (const char* v : { "a", "b" })
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QString::fromLatin1(v) }));
    const QString sql = QStringLiteral("SELECT v FROM t ORDER BY id");
    SqliteResultSet outer = db.executeQuery(sql);
    ASSERT_TRUE(outer.next());
    // The same SQL while the first reader is on its first row.
    SqliteResultSet inner = db.executeQuery(sql);
    ASSERT_TRUE(inner.next());
    ASSERT_TRUE(inner.next());
    EXPECT_EQ(inner.stringForColumn(QStringLiteral("v")), QStringLiteral("b"));
    EXPECT_EQ(outer.stringForColumn(QStringLiteral("v")), QStringLiteral("a"));
    inner.close();
    outer.close();
    EXPECT_EQ(values(), (QStringList{ "a", "b" }));
}

TEST_F(SqliteDatabaseTest, ARolledBackTransactionLeavesNothing)
{
    ASSERT_TRUE(db.beginTransaction());
    EXPECT_TRUE(db.inTransaction());
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QStringLiteral("gone") }));
    ASSERT_TRUE(db.rollback());
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(values(), QStringList{});
}

TEST_F(SqliteDatabaseTest, FailuresAreReportedAndClosedHandlesRunNothing)
{
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO nowhere(v) VALUES(?)"), { 1 }));
    EXPECT_FALSE(db.executeQuery(QStringLiteral("SELEC nonsense")).isValid());
    EXPECT_FALSE(db.lastErrorMessage().isEmpty());
    EXPECT_TRUE(db.open());
    db.close();
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("DELETE FROM t")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("t")));
}

// A statement that would run for ever (here a query, or a trigger that an insert fires) is cut
// short by its budget and fails as interrupted; the next statement gets a budget of its own, so
// that one long enough for the progress handler to see it still runs to its end. What stops it is
// the count of instructions, never the time: a loaded machine changes nothing, and a statement
// that is not stopped is a hang that the test runner's time-out ends.
TEST_F(SqliteDatabaseTest, AStatementThatNeverEndsIsInterruptedAndTheNextRuns)
{
    const QString endless = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) AS c FROM n");
    const QString finite
        = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10000) SELECT count(*) AS c FROM n");
    SqliteResultSet rows = db.executeQuery(endless);
    EXPECT_FALSE(rows.next());
    EXPECT_EQ(db.lastErrorMessage(), QStringLiteral("interrupted"));
    rows.close();
    SqliteResultSet counted = db.executeQuery(finite);
    ASSERT_TRUE(counted.next());
    EXPECT_EQ(counted.longLongForColumn(QStringLiteral("c")), 10000);
    counted.close();
    ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TRIGGER forever AFTER INSERT ON t BEGIN SELECT count(*) FROM (%1); END").arg(endless)));
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QStringLiteral("x") }));
    EXPECT_EQ(db.lastErrorMessage(), QStringLiteral("interrupted"));
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("DROP TRIGGER forever")));
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO t(v) VALUES(?)"), { QStringLiteral("y") }));
    EXPECT_EQ(values(), QStringList{ "y" });

    // A smaller budget stops a statement sooner.
    db.setInstructionLimit(1000);
    EXPECT_FALSE(
        db.executeQuery(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT count(*) FROM n"))
            .next());
    EXPECT_EQ(db.lastErrorMessage(), QStringLiteral("interrupted"));
}

// The budget is what a statement may do, its rows read one by one included: an endless list of
// rows stops after as many rows as the budget pays for, twice the budget about twice as many.
TEST_F(SqliteDatabaseTest, TheBudgetSetsHowFarAStatementGets)
{
    const auto rowsRead = [this](qint64 budget) {
        db.setInstructionLimit(budget);
        SqliteResultSet rows = db.executeQuery(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n"));
        qint64 read = 0;
        while (rows.next())
            ++read;
        EXPECT_EQ(db.lastErrorMessage(), QStringLiteral("interrupted")) << "after " << read << " rows";
        return read;
    };
    const qint64 small = rowsRead(100'000);
    const qint64 twice = rowsRead(200'000);
    EXPECT_GT(small, 0);
    EXPECT_LT(small, 100'000) << "each row costs instructions";
    EXPECT_GT(twice, small * 3 / 2);
    EXPECT_LT(twice, small * 5 / 2);
}

} // namespace
