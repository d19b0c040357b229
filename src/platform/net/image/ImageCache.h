#pragma once

#include "platform/net/image/ImageFit.h"

#include <QCache>
#include <QImage>
#include <QString>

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
class ImageCache
{
public:
    static constexpr qsizetype kDefaultMemoryLimit = 64 * 1024 * 1024;
    static constexpr qint64 kDefaultDiskLimit = 200LL * 1024 * 1024;
    static constexpr int kMaximumRefusals = 1024;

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

    // Disk: empty bytes when absent or unreadable. Reading marks the file as recently used.
    QByteArray dataFromDisk(const QString& key);
    bool storeDataOnDisk(const QString& key, const QByteArray& data);
    void removeFromDisk(const QString& key);

    // Bytes and number of files in the disk cache, counted from the folder.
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
    void trimDisk();

    QString m_directory;
    mutable QCache<QString, QImage> m_memory;
    mutable QCache<QString, QString> m_refusals;
    qint64 m_diskLimit = kDefaultDiskLimit;
    // The folder's size as last counted plus what was written since; -1 until first counted.
    qint64 m_knownDiskSize = -1;
};
