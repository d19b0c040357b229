#include "HeldDecode.h"

#include "TestPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace {

// An odd size marks a held picture: the reader has it from the header, before any pixel is read.
// (Text chunks would not do: no PNG's text reaches the reader.)
const QSize kMarkSize(7, 5);

struct Gate
{
    QMutex mutex;
    QWaitCondition letGo;
    bool held = false;
    int begun = 0;
    int waiting = 0;
    int stopped = 0;
    bool onMainThread = false;
};

Gate& gate()
{
    static Gate instance;
    return instance;
}

// Waits while the gate is held; false when the bytes stopped answering meanwhile. Without a
// device, waits as a decoder that holds the whole file does: it never reads again, so no stop
// reaches it.
bool waitWhileHeld(QIODevice* device)
{
    Gate& state = gate();
    QMutexLocker lock(&state.mutex);
    ++state.begun;
    state.onMainThread = state.onMainThread || QThread::currentThread() == QCoreApplication::instance()->thread();
    // Bounded: a read on the main thread would otherwise wait for a test that cannot go on.
    const QDeadlineTimer deadline(HeldDecode::kPatienceMs);
    ++state.waiting;
    bool answering = true;
    while (state.held && answering && !deadline.hasExpired()) {
        state.letGo.wait(&state.mutex, QDeadlineTimer(10));
        char next = 0;
        answering = !device || device->peek(&next, 1) >= 0;
    }
    --state.waiting;
    if (!answering)
        ++state.stopped;
    return answering;
}

QImage readHeld(QImageReader& reader)
{
    if (reader.size() != kMarkSize || waitWhileHeld(reader.device()))
        return reader.read();
    return {};
}

QImage readHeldDeaf(QImageReader& reader)
{
    if (reader.size() == kMarkSize)
        waitWhileHeld(nullptr);
    return reader.read();
}

} // namespace

namespace HeldDecode {

QByteArray file(const QColor& color) { return TestPictures::encoded(color, "PNG", kMarkSize); }

ImageDownloader::Reading reading() { return readHeld; }

ImageDownloader::Reading deafReading() { return readHeldDeaf; }

void hold()
{
    QMutexLocker lock(&gate().mutex);
    gate().held = true;
    gate().begun = 0;
    gate().stopped = 0;
    gate().onMainThread = false;
}

void letGo()
{
    QMutexLocker lock(&gate().mutex);
    gate().held = false;
    gate().letGo.wakeAll();
}

int readsBegun()
{
    QMutexLocker lock(&gate().mutex);
    return gate().begun;
}

int readsWaiting()
{
    QMutexLocker lock(&gate().mutex);
    return gate().waiting;
}

int readsStopped()
{
    QMutexLocker lock(&gate().mutex);
    return gate().stopped;
}

bool readOnMainThread()
{
    QMutexLocker lock(&gate().mutex);
    return gate().onMainThread;
}

} // namespace HeldDecode
