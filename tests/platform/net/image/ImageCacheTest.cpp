#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/net/image/ImageCache.h"
#include "support/FileModes.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// What may stand under a picture's name in the cache folder besides a file the cache wrote: made
// by the case at `path`, next to a picture of the user's own (`other`).
struct ForeignFileCase
{
    const char* name;
    bool (*make)(const QString& path, const QString& other);
    bool needsRoot = false;
};

class ImageCacheForeignFileTest : public ::testing::TestWithParam<ForeignFileCase>
{
};

// None is read: a FIFO would hold the reader until something wrote to it, a device would give
// bytes without end, and a link or a file the cache did not write may be anything of the user's,
// or another user's, which is then shown as the picture.
TEST_P(ImageCacheForeignFileTest, OnlyAFileTheCacheCouldHaveWrittenIsRead)
{
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes root";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("images")));
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("other"), QByteArray("picture of the user's own")));
    const QString path = cache.cachePathForKey(QStringLiteral("key"));
    ASSERT_TRUE(GetParam().make(path, cache.cachePathForKey(QStringLiteral("other"))));

    // On a thread of the test's, so that a read that waits fails the test instead of hanging it.
    std::future<QByteArray> read = std::async(std::launch::async, [&cache] { return cache.dataFromDisk(QStringLiteral("key"), 1024); });
    const bool ended = waitUntil([&read] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    int writer = -1;
    if (!ended) // a writer lets a read waiting on the FIFO go
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_TRUE(ended) << "the read waited";
    EXPECT_TRUE(read.get().isEmpty());
    if (writer >= 0)
        ::close(writer);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageCacheForeignFileTest,
    ::testing::Values(
        ForeignFileCase{ "FIFO", [](const QString& path, const QString&) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, false },
        ForeignFileCase{ "LinkToDevZero", [](const QString& path, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), path); }, false },
        ForeignFileCase{ "LinkToAFileOfTheUsers", [](const QString& path, const QString& other) { return QFile::link(other, path); }, false },
        ForeignFileCase{ "LargerThanTheLimit",
            [](const QString& path, const QString&) {
                QFile file(path);
                return file.open(QIODevice::WriteOnly) && file.write(QByteArray(1025, 'x')) == 1025;
            },
            false },
        ForeignFileCase{ "AnotherUsersFile",
            [](const QString& path, const QString& other) {
                return QFile::copy(other, path) && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
            },
            true }),
    [](const ::testing::TestParamInfo<ForeignFileCase>& info) { return std::string(info.param.name); });

// A hard link under a picture's name leads to a file of the user's own, regular and theirs, that
// the cache never wrote: it is not shown as the picture, and its mode is left as the user set it.
TEST(ImageCacheTest, AHardLinkUnderAPicturesNameIsNotReadAndItsModeIsKept)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString usersFile = scratch.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(usersFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("the user's own notes"), 20);
    }
    ASSERT_TRUE(setFileMode(usersFile, 0644));
    ImageCache cache(scratch.filePath(QStringLiteral("images")));
    ASSERT_TRUE(cache.storeDataOnDisk(QStringLiteral("other"), QByteArray("picture")));
    const QString path = cache.cachePathForKey(QStringLiteral("key"));
    ASSERT_EQ(::link(QFile::encodeName(usersFile).constData(), QFile::encodeName(path).constData()), 0);

    EXPECT_TRUE(cache.dataFromDisk(QStringLiteral("key")).isEmpty());
    EXPECT_EQ(fileMode(usersFile), 0644);
    EXPECT_EQ(cache.dataFromDisk(QStringLiteral("other")), QByteArray("picture"));
}

// The folder is held on reading to what writing holds it to: never one reached through a link,
// and one left open by another program is made the user's alone again before any file in it is read.
TEST(ImageCacheTest, AFolderThatIsALinkIsNotReadAndAnOpenOneIsTightened)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray bytes("picture");
    ImageCache elsewhere(scratch.filePath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(elsewhere.storeDataOnDisk(QStringLiteral("key"), bytes));
    ASSERT_TRUE(QFile::link(elsewhere.directory(), scratch.filePath(QStringLiteral("linked"))));
    EXPECT_TRUE(ImageCache(scratch.filePath(QStringLiteral("linked"))).dataFromDisk(QStringLiteral("key")).isEmpty());

    ASSERT_TRUE(setFileMode(elsewhere.directory(), 0755));
    EXPECT_EQ(elsewhere.dataFromDisk(QStringLiteral("key")), bytes);
    EXPECT_EQ(fileMode(elsewhere.directory()), 0700);
}

} // namespace
