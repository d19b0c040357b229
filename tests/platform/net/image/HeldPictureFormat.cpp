// Before any Qt header: the plugin below is linked into the executable and registered at start,
// not loaded from a plugin folder.
#define QT_STATICPLUGIN

#include "HeldPictureFormat.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImageIOPlugin>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QtPlugin>

namespace {

// A PNG's signature first, so the downloader takes the file for a PNG and hands it to the reader
// of that format, which this plugin then is.
const QByteArray kTag = QByteArrayLiteral("\x89PNG\r\n\x1a\nMIRELO-HELD-PICTURE ");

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

bool isTagged(QIODevice* device) { return device && device->peek(kTag.size()) == kTag; }

} // namespace

class HeldPictureHandler : public QImageIOHandler
{
public:
    bool canRead() const override { return isTagged(device()); }

    bool read(QImage* image) override
    {
        const QColor color = QColor::fromString(QString::fromLatin1(device()->readAll().mid(kTag.size())));
        Gate& state = gate();
        QMutexLocker lock(&state.mutex);
        ++state.begun;
        state.onMainThread = state.onMainThread || QThread::currentThread() == QCoreApplication::instance()->thread();
        // Bounded: a read on the main thread would otherwise wait for a test that cannot go on.
        const QDeadlineTimer deadline(5000);
        ++state.waiting;
        while (state.held && !deadline.hasExpired()) {
            state.letGo.wait(&state.mutex, QDeadlineTimer(10));
            // A decoder reads on as it goes: a device that refuses to be read has been stopped.
            char next = 0;
            if (device()->read(&next, 1) < 0) {
                --state.waiting;
                ++state.stopped;
                return false;
            }
        }
        --state.waiting;
        *image = QImage(8, 8, QImage::Format_RGB32);
        image->fill(color);
        return true;
    }
};

class HeldPicturePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "HeldPictureFormat.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (format == "heldpicture")
            return CanRead;
        return (format.isEmpty() || format == "png") && isTagged(device) ? CanRead : Capabilities();
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new HeldPictureHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArrayLiteral("heldpicture") : format);
        return handler;
    }
};

Q_IMPORT_PLUGIN(HeldPicturePlugin)

namespace HeldPictureFormat {

QByteArray file(const QColor& color) { return kTag + color.name().toLatin1(); }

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

} // namespace HeldPictureFormat

#include "HeldPictureFormat.moc"
