// Real permission bits of files on disk, and a umask that lets everything through while a test
// makes them: what the application makes is then private by its own doing, not the umask's.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The permission bits of `path` (0700, 0644 ...), or -1 when it does not exist.
inline int fileMode(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

inline bool setFileMode(const QString& path, int mode) { return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0; }

// Sets the process's umask for as long as it lives and puts the old one back.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};
