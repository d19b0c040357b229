#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "platform/net/image/ImageCache.h"

#include <gtest/gtest.h>

namespace {

// Dates a cache file's last use, which the cache keeps as the file's modification time.
bool setLastUse(const ImageCache& cache, const char* key, const QDateTime& when)
{
    QFile file(cache.cachePathForKey(QString::fromLatin1(key)));
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

TEST(ImageCacheTest, DiskBeyondItsLimitDropsTheLeastRecentlyUsedFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.path());
    cache.setDiskLimit(3500);
    const QByteArray kilobyte(1000, 'x');

    // Stored an hour apart, a first: dated by hand rather than waiting for the file clock to tick.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int hoursAgo = 3;
    for (const char* key : { "a", "b", "c" }) {
        ASSERT_TRUE(cache.storeDataOnDisk(QString::fromLatin1(key), kilobyte));
        ASSERT_TRUE(setLastUse(cache, key, now.addSecs(-3600 * hoursAgo--)));
    }
    EXPECT_EQ(cache.dataFromDisk(QStringLiteral("a")), kilobyte); // a is used again: the newest now
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("d"), kilobyte));

    for (const char* key : { "a", "d" })
        EXPECT_TRUE(QFile::exists(cache.cachePathForKey(QString::fromLatin1(key)))) << key;
    for (const char* key : { "b", "c" })
        EXPECT_FALSE(QFile::exists(cache.cachePathForKey(QString::fromLatin1(key)))) << key;
    EXPECT_EQ(cache.diskCacheSize(), 2000);
    EXPECT_LE(cache.diskCacheSize(), cache.diskLimit());
}
