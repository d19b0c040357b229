// The star directory with 100, 3,000 and 6,000 stars, offscreen: a fling through the whole list, the jump by the
// index to the last section with the frames of its animated scroll, and the time from the reply
// to the first painted screenful (and, apart, the reading of the rows that paint left unread). Goal: the 3,000 and 6,000 runs cost within 1.2 times the 100 run
// for a fling frame and for the jump.
//
// The replies are made once from a fixed seed: Chinese names, every twelfth star followed, about
// one in twenty-five starting with a digit. The screen's own request goes to a local server that
// accepts and never answers, so only the held reply reaches it.
#include "core/network/ApiReply.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/TableView.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/AllStarViewController.h"
#include "stars/directory/StarListReader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr int kBarsHeight = 64;
constexpr double kFlingPointsPerFrame = 50;
// An animated scroll of a quarter second at sixty frames a second.
constexpr int kJumpFrames = 15;

const QStringList kSurnames
    = { "林", "苏", "顾", "沈", "陆", "许", "叶", "周", "唐", "韩", "温", "秦", "白", "江", "孟", "萧", "程", "贺", "安", "黎" };
const QStringList kGiven = { "知", "亦", "念", "清", "云", "南", "书", "景", "沐", "以", "若", "朗", "晚", "星", "一", "子", "嘉", "语" };

QByteArray replyBytes(int count)
{
    QRandomGenerator random(20261213);
    QJsonArray stars;
    for (int i = 0; i < count; ++i) {
        QString name = kSurnames.at(random.bounded(int(kSurnames.size()))) + kGiven.at(random.bounded(int(kGiven.size())))
                       + kGiven.at(random.bounded(int(kGiven.size())));
        if (random.bounded(25) == 0)
            name = QString::number(random.bounded(10)) + name;
        stars.append(QJsonObject{ { "starInfoId", 1000 + i }, { "starName", name }, { "headImg", "" }, { "isAttention", i % 12 == 0 ? 1 : 0 },
            { "attentionedCount", random.bounded(100000) } });
    }
    return QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "message", "" }, { "datastr", stars } }).toJson(QJsonDocument::Compact);
}

const QByteArray& heldReply(int count)
{
    static QHash<int, QByteArray> replies;
    if (!replies.contains(count))
        replies.insert(count, replyBytes(count));
    return replies[count];
}

// Qt's parse of the whole reply, as every other reply is read.
ApiReply parsedReply(const QByteArray& bytes) { return ApiReply::fromEnvelope(QJsonDocument::fromJson(bytes).object()); }

// The held bytes as the directory's request hands them over: read by the star list's reader, the
// envelope it read taken as every reply's is.
void deliver(AllStarViewController& screen, const QByteArray& bytes)
{
    auto stars = std::make_shared<StarListReader>();
    const std::optional<QJsonObject> envelope = stars->read(bytes);
    screen.starListDidArrive(envelope ? ApiReply::fromEnvelope(*envelope) : parsedReply(bytes), std::move(stars), QString());
}

QTcpServer* silentApiServer()
{
    static QTcpServer* server = [] {
        auto* listener = new QTcpServer;
        listener->listen(QHostAddress::LocalHost);
        const QByteArray base = QStringLiteral("http://127.0.0.1:%1/").arg(listener->serverPort()).toUtf8();
        qputenv("MIRELO_API_BASE", base);
        qputenv("MIRELO_MEDIA_BASE", base);
        return listener;
    }();
    return server;
}

// The directory in a phone-sized window, its list filled from the held reply.
struct Directory
{
    explicit Directory(int count)
        : window(std::make_unique<QWidget>())
        , screen(std::make_unique<AllStarViewController>())
        , canvas(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied)
    {
        window->resize(kScreenWidth, kScreenHeight);
        View* v = screen->view();
        v->setParent(window.get());
        v->setFrame(QRectF(0, kBarsHeight, kScreenWidth, kScreenHeight - kBarsHeight));
        v->show();
        window->show();
        deliver(*screen, heldReply(count));
        paint();
    }

    TableView* list() const { return screen->starView()->starTabView(); }

    // The records the first paint left unread, read as the screen reads them right after it: the
    // fling and the jump run over the whole list as the user finds it.
    void readWholeList() { benchmark::DoNotOptimize(screen->dataArr().size()); }

    void paint()
    {
        QCoreApplication::sendPostedEvents();
        QPainter painter(&canvas);
        window->render(&painter);
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<AllStarViewController> screen;
    QImage canvas;
};

// A fling through the whole list, top to bottom at one frame's worth a frame, at every size: each
// run crosses every section once and never jumps. An iteration is the whole pass; the figure to
// compare is the time per frame.
void BM_DirectoryFling(benchmark::State& state)
{
    silentApiServer();
    Directory directory(int(state.range(0)));
    directory.readWholeList();
    const double bottom = directory.list()->maximumContentOffset().y();
    const int frames = int(std::ceil(bottom / kFlingPointsPerFrame));
    for (auto _ : state) {
        state.PauseTiming();
        directory.list()->setContentOffset(QPointF(0, 0));
        directory.paint();
        state.ResumeTiming();
        for (int frame = 1; frame <= frames; ++frame) {
            directory.list()->setContentOffset(QPointF(0, std::min(bottom, frame * kFlingPointsPerFrame)));
            directory.paint();
        }
        benchmark::DoNotOptimize(directory.canvas.constBits());
    }
    state.counters["sections"] = directory.list()->numberOfSections();
    state.counters["frames"] = frames;
    // Seconds per frame, on the benchmark's own clock (CPU time unless asked otherwise).
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The tap on the index row of the last section, then the frames of the scroll to its header.
void BM_DirectoryIndexJumpToLastSection(benchmark::State& state)
{
    silentApiServer();
    Directory directory(int(state.range(0)));
    directory.readWholeList();
    TableView* letters = directory.screen->starView()->indexTabView();
    const int last = letters->numberOfRowsInSection(0) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        directory.list()->setContentOffset(QPointF(0, 0));
        state.ResumeTiming();
        directory.screen->didSelectRowAtIndexPath(letters, IndexPath(0, last));
        const double target = directory.list()->rectForHeaderInSection(last).top();
        for (int frame = 1; frame <= kJumpFrames; ++frame) {
            directory.list()->setContentOffset(QPointF(0, target * frame / kJumpFrames));
            directory.paint();
        }
        benchmark::DoNotOptimize(directory.canvas.constBits());
    }
}

void BM_DirectoryReplyToFirstScreenful(benchmark::State& state)
{
    silentApiServer();
    const int count = int(state.range(0));
    heldReply(count);
    for (auto _ : state) {
        Directory directory(count);
        benchmark::DoNotOptimize(directory.canvas.constBits());
        state.PauseTiming();
        directory.screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The part of the reply to the first screenful that is the star list's reader alone on the held
// bytes: every value checked, each star filed and its fields kept, freeing included.
void BM_DirectoryReplyRead(benchmark::State& state)
{
    const QByteArray& bytes = heldReply(int(state.range(0)));
    for (auto _ : state) {
        StarListReader stars;
        benchmark::DoNotOptimize(stars.read(bytes));
        benchmark::DoNotOptimize(stars.size());
    }
}

// What the reader spares: Qt's JSON reader alone on the held bytes, freeing the document included.
void BM_DirectoryReplyParse(benchmark::State& state)
{
    const QByteArray& bytes = heldReply(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parsedReply(bytes).list());
}

// What the first paint leaves for right after it: making the records of the rows not shown from
// the fields the reader kept.
void BM_DirectoryRestAfterFirstScreenful(benchmark::State& state)
{
    silentApiServer();
    const int count = int(state.range(0));
    heldReply(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto directory = std::make_unique<Directory>(count);
        state.ResumeTiming();
        directory->readWholeList();
        state.PauseTiming();
        directory.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DirectoryFling)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryIndexJumpToLastSection)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectoryReplyToFirstScreenful)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryReplyRead)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryReplyParse)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryRestAfterFirstScreenful)->Arg(100)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

} // namespace
