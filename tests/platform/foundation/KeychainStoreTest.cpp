/*
 * Checks that KeychainStore keeps one password per service and account in a file that only its
 * owner can read or write. A file that does not parse reads as empty and is overwritten by the
 * next write.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/foundation/KeychainStore.h"

TEST(KeychainStoreTest, KeepsOneValuePerServiceAndAccountInAPrivateFile)
{
    // Starts from no file, so the first lookup finds nothing.
    QFile::remove(KeychainStore::filePath());
    EXPECT_FALSE(KeychainStore::passwordForService("com.mova.mirelo", "MireloUUID").has_value());
    ASSERT_TRUE(KeychainStore::setPassword("A-UUID", "com.mova.mirelo", "MireloUUID"));
    // A second account under the same service is kept alongside the first.
    ASSERT_TRUE(KeychainStore::setPassword("other", "com.mova.mirelo", "Other"));
    EXPECT_EQ(KeychainStore::passwordForService("com.mova.mirelo", "MireloUUID"), std::optional<QString>("A-UUID"));
    EXPECT_EQ(KeychainStore::passwordForService("com.mova.mirelo", "Other"), std::optional<QString>("other"));
    const QFile::Permissions permissions = QFile::permissions(KeychainStore::filePath());
    // No group or other read or write bit is set on the file.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));

    EXPECT_TRUE(KeychainStore::deletePassword("com.mova.mirelo", "Other"));
    EXPECT_FALSE(KeychainStore::passwordForService("com.mova.mirelo", "Other").has_value());
    // Deleting an entry that is already gone reports false.
    EXPECT_FALSE(KeychainStore::deletePassword("com.mova.mirelo", "Other"));
}

TEST(KeychainStoreTest, ADamagedFileReadsAsEmptyAndIsReplacedOnTheNextWrite)
{
    QFile file(KeychainStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Content that is not JSON, to stand for a damaged file.
    file.write("{not json");
    file.close();
    EXPECT_FALSE(KeychainStore::passwordForService("com.mova.mirelo", "MireloUUID").has_value());
    ASSERT_TRUE(KeychainStore::setPassword("B-UUID", "com.mova.mirelo", "MireloUUID"));
    EXPECT_EQ(KeychainStore::passwordForService("com.mova.mirelo", "MireloUUID"), std::optional<QString>("B-UUID"));
    // The file is removed so later runs start with no file.
    QFile::remove(KeychainStore::filePath());
}
