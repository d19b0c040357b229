// A stream as the player's engine (FFmpegEngine) plays it: the playlist and the segments come
// from a hostile server, and every byte of them passes the demuxer, the packet queues, the
// decoders, the frame conversion into pictures and the resampling. Played with the live room's
// options for a bounded time, then shut down; no stream may crash, hang or exhaust memory, and
// the engine keeps its own promises (a picture is never empty, nothing is reported after the
// finish or after shutDown).
//
// Input: one flags byte, then parts separated by the line "#PART". Part 0 is the stream the
// player opens (http://media.fuzz.invalid/fuzz/index.m3u8, or .../clip.mp4 with flag 1); part N
// is served at .../fuzz/<N-1>.ts, so a playlist names its segments "0.ts", "1.ts", ... Flag 2
// seeks once the first picture is shown; flag 4 pauses and plays again at that moment; flag 8
// repeats what follows part 0's first line until the part holds 1 MB (a playlist of tens of
// thousands of variants from a seed of a few bytes).
//
// No network: every http address goes through the scripted test server in this process, set up
// as the demuxer's proxy, whatever host it names.
#include "FFmpegEngine.h"
#include "FFmpegEngineHandle.h"
#include "TestServer.h"
#include "support/FuzzSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <atomic>

namespace {

// The largest single allocation FFmpeg may make here. In the application the engine runs in the
// media program under the kernel's memory limit; in this process there is none, and a few bytes
// declaring tens of millions of samples would have the demuxer allocate gigabytes at once.
constexpr size_t kLargestAllocation = 256 * 1024 * 1024;
// How long one input plays at most; the stream plays in real time.
constexpr int kPlayMs = 1500;
constexpr int kMaxParts = 16;
constexpr qsizetype kRepeatedBytes = 1024 * 1024;
const QByteArray kSeparator("\n#PART\n");

class Observer : public StreamEngineObserver
{
public:
    StreamEngine* engine = nullptr;
    std::atomic<bool> prepared{ false };
    std::atomic<bool> finished{ false };
    std::atomic<int> frames{ 0 };
    std::atomic<bool> closed{ false };

    void enginePrepared(double duration, bool) override
    {
        check();
        if (duration < 0)
            FuzzSupport::fail("the engine reported a negative duration");
        prepared = true;
    }
    void engineFrame(const QImage& image, double, quint64 serial) override
    {
        check();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            FuzzSupport::fail("the engine handed over an empty picture");
        if (finished)
            FuzzSupport::fail("the engine handed over a picture after its finish");
        ++frames;
        // Painted at once: nothing here shows it.
        engine->framePainted(serial);
    }
    void engineLoadState(int) override { check(); }
    void engineSeekDone() override { check(); }
    void engineFinished(int, const QString&) override
    {
        check();
        if (finished.exchange(true))
            FuzzSupport::fail("the engine finished twice");
    }

private:
    void check() const
    {
        if (closed)
            FuzzSupport::fail("the engine reported after shutDown returned");
    }
};

QByteArray contentTypeOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".m3u8")))
        return "application/vnd.apple.mpegurl";
    if (path.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    return "video/mp2t";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    static const bool quiet = [] {
        if (qEnvironmentVariableIsEmpty("MIRELO_FUZZ_VERBOSE"))
            av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kLargestAllocation);
        return true;
    }();
    Q_UNUSED(quiet);
    // The silent output consumes the sound at its rate, whatever the machine has.
    qputenv("MIRELO_AUDIO_OUTPUT", "null");

    FuzzSupport::Input input(data, size);
    const quint8 flags = input.takeByte();
    const QByteArray rest = input.takeRest();
    QList<QByteArray> parts;
    for (qsizetype from = 0; parts.size() < kMaxParts;) {
        const qsizetype at = rest.indexOf(kSeparator, from);
        parts << rest.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + kSeparator.size();
    }

    if ((flags & 8) && !parts.isEmpty()) {
        QByteArray& first = parts.first();
        const qsizetype lineEnd = first.indexOf('\n') + 1;
        const QByteArray repeated = first.mid(lineEnd);
        if (lineEnd > 0 && !repeated.isEmpty()) {
            first.reserve(kRepeatedBytes + repeated.size());
            while (first.size() < kRepeatedBytes)
                first += repeated;
        }
    }

    TestServer server;
    if (!server.listen())
        return 0;
    const QString top = (flags & 1) ? QStringLiteral("fuzz/clip.mp4") : QStringLiteral("fuzz/index.m3u8");
    server.setFile(top, parts.value(0), contentTypeOf(top));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString path = QStringLiteral("fuzz/%1.ts").arg(i - 1);
        server.setFile(path, parts.at(i), contentTypeOf(path));
    }
    // Every http address, whatever its host, reaches the server above: nothing leaves this machine.
    // The process's own setting comes back afterwards (the replay test runs other targets too).
    const QByteArray proxy = qgetenv("http_proxy");
    const QByteArray noProxy = qgetenv("no_proxy");
    qputenv("http_proxy", server.baseUrl().toUtf8());
    qunsetenv("no_proxy");

    StreamEngineSettings settings;
    settings.address = QStringLiteral("http://media.fuzz.invalid/") + top;
    // As the live room makes its player.
    settings.formatOptions.insert(QStringLiteral("max_delay"), 250);
    settings.playerOptions.insert(QStringLiteral("framedrop"), 0);

    Observer observer;
    // Held as the player holds it: a shut-down engine's threads end on their own, and the engine
    // goes with the last of them.
    auto shared = std::make_shared<FFmpegEngine>(settings, &observer);
    const std::weak_ptr<FFmpegEngine> running = shared;
    {
        FFmpegEngineHandle engine(std::move(shared));
        observer.engine = &engine;
        engine.prepare();
        engine.play();
        bool acted = false;
        QElapsedTimer clock;
        clock.start();
        while (!observer.finished && clock.elapsed() < kPlayMs) {
            // The server answers on this thread while the engine's threads read.
            QEventLoop turn;
            QTimer::singleShot(5, &turn, &QEventLoop::quit);
            turn.exec();
            if (!acted && observer.frames > 0) {
                acted = true;
                if (flags & 4) {
                    engine.pause();
                    engine.play();
                }
                if (flags & 2)
                    engine.seek(0.5);
            }
            engine.currentTime();
            engine.bufferedDuration();
        }
        engine.shutDown();
        observer.closed = true;
    }
    // The server they read from answers on this thread, so it turns until the threads have ended.
    while (!running.expired()) {
        QEventLoop turn;
        QTimer::singleShot(5, &turn, &QEventLoop::quit);
        turn.exec();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("http_proxy", proxy);
    restore("no_proxy", noProxy);
    return 0;
}
