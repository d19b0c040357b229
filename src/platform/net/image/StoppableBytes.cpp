/*
 * A read-only device over bytes it holds. Each read first looks at the stop flag; once the flag is
 * set, every read fails and the device records that it was stopped.
 */
#include "platform/net/image/StoppableBytes.h"

#include <cstring>

StoppableBytes::StoppableBytes(const QByteArray& data, const std::atomic<bool>* stop, QObject* parent)
    : QIODevice(parent)
    , m_data(data)
    , m_stop(stop)
{
}

qint64 StoppableBytes::readData(char* data, qint64 maxSize)
{
    if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        m_stopped = true;
        setErrorString(QStringLiteral("reading stopped"));
        return -1;
    }
    // Reads start from the device's position. At or past the end the count is 0, which QIODevice
    // takes as the end of the data.
    const qint64 count = qBound<qint64>(0, m_data.size() - pos(), maxSize);
    if (count > 0)
        std::memcpy(data, m_data.constData() + pos(), size_t(count));
    return count;
}

qint64 StoppableBytes::writeData(const char*, qint64) { return -1; }
