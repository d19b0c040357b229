/*
 * Tests that UserDefaults values survive a reload from the file and that the file is closed to
 * group and others. Values are written, synchronize() saves them, and reloadForTesting() reads
 * them back.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/foundation/UserDefaults.h"

TEST(UserDefaultsTest, ValuesSurviveARestartAndRemovedKeysStayGone)
{
    // Starts from nothing, so values from earlier runs cannot make the checks pass.
    UserDefaults::standard().clearForTesting();
    UserDefaults::standard().setString(QStringLiteral("星光大道"), QStringLiteral("name"));
    UserDefaults::standard().setBool(true, QStringLiteral("2.0.0"));
    UserDefaults::standard().setString(QStringLiteral("x"), QStringLiteral("gone"));
    UserDefaults::standard().removeObject(QStringLiteral("gone"));
    UserDefaults::standard().synchronize();

    UserDefaults::reloadForTesting();
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("name")), QStringLiteral("星光大道"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("2.0.0")));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("gone")));
    // A key that is gone reads as a null string, not merely an empty one.
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QStringLiteral("gone")).isNull());
}

TEST(UserDefaultsTest, TheFileIsReadableByItsOwnerAlone)
{
    // Nothing is cleared first: writing and synchronizing are what make the file exist to be
    // checked.
    UserDefaults::standard().setString(QStringLiteral("secret"), QStringLiteral("session_key"));
    UserDefaults::standard().synchronize();
    const QFile::Permissions permissions = QFile::permissions(UserDefaults::standard().filePath());
    EXPECT_TRUE(permissions & QFile::ReadOwner);
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
    // Cleared afterwards, so the stored value does not outlast the test.
    UserDefaults::standard().clearForTesting();
}
