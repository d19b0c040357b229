#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/net/image/ImageCache.h"

#include <gtest/gtest.h>

TEST(ImageCacheTest, DiskBeyondItsLimitDropsTheLeastRecentlyUsedFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.path());
    cache.setDiskLimit(3500);
    const QByteArray kilobyte(1000, 'x');

    // File times are only as fine as the kernel's clock tick: space the writes apart.
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(cache.storeDataOnDisk(QString::fromLatin1(key), kilobyte));
        QTest::qWait(30);
    }
    EXPECT_EQ(cache.dataFromDisk(QStringLiteral("a")), kilobyte);  // a is used again
    QTest::qWait(30);
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("d"), kilobyte));

    for (const char* key : {"a", "d"})
        EXPECT_TRUE(QFile::exists(cache.cachePathForKey(QString::fromLatin1(key)))) << key;
    for (const char* key : {"b", "c"})
        EXPECT_FALSE(QFile::exists(cache.cachePathForKey(QString::fromLatin1(key)))) << key;
    EXPECT_EQ(cache.diskCacheSize(), 2000);
    EXPECT_LE(cache.diskCacheSize(), cache.diskLimit());
}
