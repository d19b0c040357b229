#pragma once

#include "platform/net/image/ImageFit.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <atomic>

class QSize;
class QUrl;

// The two stores behind remote pictures: decoded images in memory, bounded by their size in
// bytes, and the original downloaded bytes on disk in the app's cache folder, bounded too, the
// least recently used files going first.
//
// A disk file is named by the SHA-1 of the picture's address and nothing else, so no part of an
// address (a user name, a token in a query) ever reaches the file system, and an address cannot
// steer a file outside the folder. Files are written through a temporary file and renamed, so a
// crash never leaves half a picture under a valid name; folder and files are the user's alone.
//
// The downloader writes on a thread of the cache's own (writeToDiskLater), one file after the
// other, so a large picture costs the screen no frame; until its file is written, a read of the
// key gets the bytes waiting to be written. Everything else runs on the calling thread.
class ImageCache
{
public:
    static constexpr qsizetype kDefaultMemoryLimit = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultDiskLimit = 200LL * 1024 * 1024;
    static constexpr int kMaximumRefusals = 1024;
    // The largest file read back when no other limit is given: what a picture download may reach.
    static constexpr qint64 kMaximumFileBytes = 20 * 1024 * 1024;

    // The cache of the process, on defaultDirectory().
    static ImageCache* shared();
    // QStandardPaths::CacheLocation + "/images".
    static QString defaultDirectory();

    explicit ImageCache(const QString& directory = defaultDirectory());

    // The key of a picture: its fully encoded address.
    static QString keyForUrl(const QUrl& url);
    // The key of the picture decoded to cover `pixels` (ImageDownloader::decodeImage), in memory
    // beside the whole one; the key itself for an empty size. A fully encoded address holds no
    // space, so no address's key can be taken for a size's.
    static QString keyForShownSize(const QString& key, const QSize& pixels, ImageFit fit = ImageFit::Cover);
    // The file that holds (or would hold) the key's bytes.
    QString cachePathForKey(const QString& key) const;
    QString directory() const { return m_directory; }

    // Memory: a null image when absent.
    QImage imageFromMemory(const QString& key) const;
    void storeImageInMemory(const QString& key, const QImage& image);

    // Pictures refused for their bytes, by the reason given, kept in memory for the process's
    // life (the most recent kMaximumRefusals): a refused picture is neither fetched nor decoded
    // again. Empty when the key was never refused.
    QString refusalFor(const QString& key) const;
    void rememberRefusal(const QString& key, const QString& reason);

    // What a read of the key's bytes from the disk needs, taken on the calling thread without
    // touching the disk: the bytes still waiting to be written, else the file to read.
    struct DiskRead
    {
        QByteArray waiting;
        QString folder;
        QString path;
    };
    DiskRead diskReadFor(const QString& key) const;
    // The bytes of a read, on any thread, from the waiting bytes or from the file. Only a file the
    // cache could have written is read: the user's own regular file of one name (no hard link) in
    // a folder that is the user's own and private, no larger than `maximumBytes`, opened without
    // following a link and without waiting (a FIFO or a device under a picture's name is never
    // read). Empty for anything else, and when absent or unreadable; the mode of such a file is
    // left as it is, and that of a file read is changed through the descriptor opened alone.
    // Marks the file as recently used.
    static QByteArray read(const DiskRead& read, qint64 maximumBytes);
    // Both of the above on the calling thread.
    QByteArray dataFromDisk(const QString& key, qint64 maximumBytes = kMaximumFileBytes) { return read(diskReadFor(key), maximumBytes); }
    bool storeDataOnDisk(const QString& key, const QByteArray& data);
    // Stores the bytes as storeDataOnDisk does, on the cache's writing thread, after the writes
    // asked for before.
    void writeToDiskLater(const QString& key, const QByteArray& data);
    // The key's bytes are on the disk or waiting to be written.
    bool isOnDisk(const QString& key) const;
    // Returns once every write asked for so far is done.
    void waitForWrites() const;
    void removeFromDisk(const QString& key);

    // Bytes and number of files in the disk cache, counted from the folder once the writes asked
    // for so far are done.
    qint64 diskCacheSize() const;
    int diskCount() const;

    // The decoded pictures and the refusals.
    void clearMemory();
    void clearDisk();

    qsizetype memoryLimit() const { return m_memory.maxCost(); }
    void setMemoryLimit(qsizetype bytes) { m_memory.setMaxCost(bytes); }
    qint64 diskLimit() const { return m_diskLimit; }
    // Takes effect at the next store.
    void setDiskLimit(qint64 bytes) { m_diskLimit = bytes; }

private:
    struct Waiting
    {
        quint64 write = 0;
        QByteArray data;
    };

    // With m_diskLock held.
    bool storeLocked(const QString& key, const QByteArray& data);
    void trimDisk();
    // What the folder's files hold, as they are now.
    qint64 folderSize() const;
    // The bytes waiting to be written under the key, if any.
    bool waitingData(const QString& key, QByteArray* data) const;

    QString m_directory;
    mutable QCache<QString, QImage> m_memory;
    mutable QCache<QString, QString> m_refusals;
    std::atomic<qint64> m_diskLimit{ kDefaultDiskLimit };
    // Held while the folder's files change, and over m_knownDiskSize.
    QMutex m_diskLock;
    // The folder's size as last counted plus what was written since; -1 until first counted.
    qint64 m_knownDiskSize = -1;
    mutable QMutex m_waitingLock;
    QHash<QString, Waiting> m_waiting; // by key; the latest write asked for
    quint64 m_lastWrite = 0;
    // Last, so that it goes first and waits for its writes while the rest is still there.
    mutable QThreadPool m_writer;
};
