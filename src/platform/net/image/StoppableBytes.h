#pragma once

#include <QByteArray>
#include <QIODevice>
#include <atomic>

// Bytes in memory read like a file, a piece at a time, until a flag set on another thread says
// stop: from then on every read fails, as at the end of a damaged file, so that a picture decoder
// reading from it gives up at its next read instead of running to the end.
//
// Deliberately no QBuffer: Qt's JPEG reader takes a QBuffer's bytes all at once and would never
// read again.
class StoppableBytes : public QIODevice
{
    Q_OBJECT
public:
    StoppableBytes(const QByteArray& data, const std::atomic<bool>* stop, QObject* parent = nullptr);

    // Always unbuffered, as a QBuffer is: each read comes straight from the bytes, after a look at
    // the flag.
    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    // Whether a read was refused because of the flag.
    bool wasStopped() const { return m_stopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const QByteArray m_data;
    const std::atomic<bool>* m_stop;
    bool m_stopped = false;
};
