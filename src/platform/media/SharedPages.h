#pragma once

#include <QString>

#include <cstddef>
#include <memory>

// Memory another process writes, mapped read-only here: only memory its writer can no longer
// shrink (sealed), so that no page can be cut off under the mapping, where reading it would end
// this process. Unmapped when the last holder lets go.
class SharedPages
{
public:
    // Null (with the reason) when `fd` is not such memory or holds fewer than `bytes`. The
    // descriptor stays the caller's.
    static std::shared_ptr<SharedPages> map(int fd, size_t bytes, QString* error);

    ~SharedPages();
    SharedPages(const SharedPages&) = delete;
    SharedPages& operator=(const SharedPages&) = delete;

    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_bytes; }

private:
    SharedPages(const unsigned char* data, size_t bytes);

    const unsigned char* m_data;
    size_t m_bytes;
};
