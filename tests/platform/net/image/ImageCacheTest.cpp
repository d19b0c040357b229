#include <QDateTime>
#include <QElapsedTimer>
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

// The downloader's writes go on the cache's own thread: a read right after finds the bytes waiting,
// another cache over the folder finds the file once written, and a removal after a write leaves
// nothing, whatever the order the writing thread comes to them in.
TEST(ImageCacheTest, APictureWrittenLaterIsFoundAtOnceAndOnTheDiskOnceWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.path());
    const QByteArray bytes(3 * 1024 * 1024, 'p');

    cache.writeToDiskLater(QStringLiteral("a"), bytes);
    EXPECT_TRUE(cache.isOnDisk(QStringLiteral("a")));
    EXPECT_EQ(cache.dataFromDisk(QStringLiteral("a")), bytes);
    cache.waitForWrites();
    EXPECT_EQ(ImageCache(folder.path()).dataFromDisk(QStringLiteral("a")), bytes);

    cache.writeToDiskLater(QStringLiteral("b"), bytes);
    cache.removeFromDisk(QStringLiteral("b"));
    EXPECT_FALSE(cache.isOnDisk(QStringLiteral("b")));
    EXPECT_TRUE(cache.dataFromDisk(QStringLiteral("b")).isEmpty());
    cache.waitForWrites();
    EXPECT_FALSE(QFile::exists(cache.cachePathForKey(QStringLiteral("b"))));
    EXPECT_EQ(cache.diskCount(), 1);
}

// A large picture written to the disk costs the main thread no more than handing it over: far less
// than the write itself, measured beside it on the same disk.
TEST(ImageCacheTest, WritingALargePictureLeavesTheMainThreadFree)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.path());
    const QByteArray bytes(19 * 1024 * 1024, 'p');

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("written here"), bytes));
    const qint64 writeNs = clock.nsecsElapsed();
    clock.restart();
    cache.writeToDiskLater(QStringLiteral("written later"), bytes);
    const qint64 handOverNs = clock.nsecsElapsed();
    EXPECT_LT(handOverNs * 10, writeNs) << handOverNs / 1000 << " us to hand over, " << writeNs / 1000 << " us to write";
    cache.waitForWrites();
    EXPECT_EQ(ImageCache(folder.path()).dataFromDisk(QStringLiteral("written later")), bytes);
}
