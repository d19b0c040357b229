#include "platform/net/image/ImageCache.h"

#include "platform/foundation/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSize>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QDir::Filters kCacheFiles = QDir::Files | QDir::Hidden | QDir::System;

}

ImageCache* ImageCache::shared()
{
    static ImageCache instance;
    return &instance;
}

QString ImageCache::defaultDirectory() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images"); }

ImageCache::ImageCache(const QString& directory)
    : m_directory(directory)
    , m_memory(kDefaultMemoryLimit)
    , m_refusals(kMaximumRefusals)
{
    m_writer.setMaxThreadCount(1);
}

QString ImageCache::keyForUrl(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QString ImageCache::keyForShownSize(const QString& key, const QSize& pixels, ImageFit fit)
{
    if (pixels.isEmpty())
        return key;
    const QString shown = key + QStringLiteral(" %1x%2").arg(pixels.width()).arg(pixels.height());
    return fit == ImageFit::Stretch ? shown + QStringLiteral(" stretched") : shown;
}

QString ImageCache::cachePathForKey(const QString& key) const
{
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_directory + QLatin1Char('/') + QString::fromLatin1(name);
}

QImage ImageCache::imageFromMemory(const QString& key) const
{
    const QImage* image = m_memory.object(key);
    return image ? *image : QImage();
}

void ImageCache::storeImageInMemory(const QString& key, const QImage& image)
{
    if (image.isNull())
        return;
    // QCache drops (and deletes) an image costlier than the whole limit rather than keep it.
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QString ImageCache::refusalFor(const QString& key) const
{
    const QString* reason = m_refusals.object(key);
    return reason ? *reason : QString();
}

void ImageCache::rememberRefusal(const QString& key, const QString& reason) { m_refusals.insert(key, new QString(reason)); }

ImageCache::DiskRead ImageCache::diskReadFor(const QString& key) const
{
    DiskRead read;
    if (!waitingData(key, &read.waiting)) {
        read.folder = m_directory;
        read.path = cachePathForKey(key);
    }
    return read;
}

QByteArray ImageCache::read(const DiskRead& read, qint64 maximumBytes)
{
    if (read.path.isEmpty())
        return read.waiting;
    // The folder is held to what a write holds it to: a folder that is a link, or that cannot be
    // made the user's alone, is not the cache's.
    if (!QFileInfo::exists(read.folder) || !PrivateFiles::makeFolder(read.folder))
        return {};
    // Never through a link, and never waiting on the open of a FIFO or a device.
    const int descriptor = ::open(QFile::encodeName(read.path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    // Judged by what was opened, not by the name, which may have changed since. A file the cache
    // wrote has one name, its own: a file of more is a hard link to something else of the user's,
    // which is neither shown as the picture nor has its mode changed.
    struct stat opened
    {
    };
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || opened.st_nlink != 1
        || opened.st_size > maximumBytes)
        return {};
    // Through the descriptor opened, never by the name.
    PrivateFiles::restrictFile(file);
    // One byte beyond what the file held when looked at tells of a file still growing.
    QByteArray data = file.read(qint64(opened.st_size) + 1);
    if (data.size() != opened.st_size)
        return {};
    // The modification time doubles as the last use, so the trimming keeps what is shown often.
    ::futimens(descriptor, nullptr);
    return data;
}

bool ImageCache::storeDataOnDisk(const QString& key, const QByteArray& data)
{
    if (data.isEmpty() || data.size() > m_diskLimit)
        return false;
    const QMutexLocker lock(&m_diskLock);
    return storeLocked(key, data);
}

bool ImageCache::storeLocked(const QString& key, const QByteArray& data)
{
    if (!PrivateFiles::makeFolder(m_directory))
        return false;
    if (m_knownDiskSize < 0)
        m_knownDiskSize = folderSize();

    const QString path = cachePathForKey(key);
    const qint64 replacedSize = QFileInfo(path).size();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrictFile(file) || file.write(data) != data.size() || !file.commit())
        return false;

    m_knownDiskSize += data.size() - replacedSize;
    if (m_knownDiskSize > m_diskLimit)
        trimDisk();
    return true;
}

void ImageCache::writeToDiskLater(const QString& key, const QByteArray& data)
{
    if (data.isEmpty() || data.size() > m_diskLimit)
        return;
    quint64 write = 0;
    {
        const QMutexLocker lock(&m_waitingLock);
        write = ++m_lastWrite;
        m_waiting.insert(key, Waiting{ write, data });
    }
    m_writer.start([this, key, write] {
        // Held from the look at what waits to the end of the write, so that a removal of the key
        // comes either before (nothing is written) or after (the file goes).
        const QMutexLocker diskLock(&m_diskLock);
        QByteArray data;
        {
            // Only the latest write asked for the key, unless it was removed meanwhile.
            const QMutexLocker lock(&m_waitingLock);
            const auto waiting = m_waiting.constFind(key);
            if (waiting == m_waiting.constEnd() || waiting->write != write)
                return;
            data = waiting->data;
        }
        // Read in the meantime from the bytes waiting, and from the file once it is renamed in.
        storeLocked(key, data);
        const QMutexLocker lock(&m_waitingLock);
        const auto waiting = m_waiting.constFind(key);
        if (waiting != m_waiting.constEnd() && waiting->write == write)
            m_waiting.erase(waiting);
    });
}

bool ImageCache::isOnDisk(const QString& key) const
{
    if (QByteArray waiting; waitingData(key, &waiting))
        return true;
    return QFileInfo::exists(cachePathForKey(key));
}

void ImageCache::waitForWrites() const { m_writer.waitForDone(); }

bool ImageCache::waitingData(const QString& key, QByteArray* data) const
{
    const QMutexLocker lock(&m_waitingLock);
    const auto waiting = m_waiting.constFind(key);
    if (waiting == m_waiting.constEnd())
        return false;
    *data = waiting->data;
    return true;
}

void ImageCache::removeFromDisk(const QString& key)
{
    {
        const QMutexLocker lock(&m_waitingLock);
        m_waiting.remove(key);
    }
    // After a write of the key under way, if any.
    const QMutexLocker lock(&m_diskLock);
    QFile file(cachePathForKey(key));
    const qint64 size = file.size();
    if (file.remove() && m_knownDiskSize >= 0)
        m_knownDiskSize -= size;
}

qint64 ImageCache::diskCacheSize() const
{
    m_writer.waitForDone();
    return folderSize();
}

qint64 ImageCache::folderSize() const
{
    qint64 total = 0;
    const QFileInfoList files = QDir(m_directory).entryInfoList(kCacheFiles);
    for (const QFileInfo& file : files)
        total += file.size();
    return total;
}

int ImageCache::diskCount() const
{
    m_writer.waitForDone();
    return int(QDir(m_directory).entryList(kCacheFiles).size());
}

void ImageCache::clearMemory()
{
    m_memory.clear();
    m_refusals.clear();
}

void ImageCache::clearDisk()
{
    {
        const QMutexLocker lock(&m_waitingLock);
        m_waiting.clear();
    }
    const QMutexLocker lock(&m_diskLock);
    QDir directory(m_directory);
    const QStringList names = directory.entryList(kCacheFiles);
    for (const QString& name : names)
        directory.remove(name);
    m_knownDiskSize = folderSize();
}

void ImageCache::trimDisk()
{
    // Down to three quarters of the limit, so that a full cache is not counted again at every store.
    const qint64 target = m_diskLimit / 4 * 3;
    QDir directory(m_directory);
    const QFileInfoList oldestFirst = directory.entryInfoList(kCacheFiles, QDir::Time | QDir::Reversed);
    qint64 size = 0;
    for (const QFileInfo& file : oldestFirst)
        size += file.size();
    for (const QFileInfo& file : oldestFirst) {
        if (size <= target)
            break;
        if (directory.remove(file.fileName()))
            size -= file.size();
    }
    m_knownDiskSize = size;
}
