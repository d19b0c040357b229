/*
 * Maps another process's memory read-only, once it is sealed against shrinking and at least as
 * large as asked; the mapping lives as long as the last shared_ptr to it.
 */
#include "platform/media/SharedPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

std::shared_ptr<SharedPages> SharedPages::map(int fd, size_t bytes, QString* error)
{
    const int seals = fd >= 0 ? ::fcntl(fd, F_GET_SEALS) : -1;
    // A negative descriptor skips fcntl and fails as memory that may shrink.
    if (seals < 0 || !(seals & F_SEAL_SHRINK)) {
        *error = QStringLiteral("shared memory that may shrink under the application");
        return nullptr;
    }
    struct stat status{};
    // The size is tested as signed first, so a negative one never wraps in the cast to size_t.
    if (bytes == 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 || size_t(status.st_size) < bytes) {
        *error = QStringLiteral("shared memory smaller than what it is said to hold");
        return nullptr;
    }
    void* data = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        *error = QStringLiteral("shared memory that cannot be mapped");
        return nullptr;
    }
    return std::shared_ptr<SharedPages>(new SharedPages(static_cast<const unsigned char*>(data), bytes));
}

SharedPages::SharedPages(const unsigned char* data, size_t bytes)
    : m_data(data)
    , m_bytes(bytes)
{
}

SharedPages::~SharedPages() { ::munmap(const_cast<unsigned char*>(m_data), m_bytes); }
