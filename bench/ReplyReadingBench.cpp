// What the two largest things the client takes in hold the UI thread up for, read from the thread
// itself (a 5 ms timer's longest gap, less its interval), on a Release build:
//
//   - a reply at the size limit: one object of a million keys, the first 700,000 twice (16 MB),
//     fetched from the scripted test server on loopback through the application's transport,
//     from the request to its delivery. The longest block of a run's first reply and of the
//     replies after it are reported (ms); the goal is about 100 ms. The server writes from a
//     thread of its own, so that only the client's work is on the main thread.
//   - the largest banner: 42,000 banner records (as many as come within the size limit), real
//     ones with their two pictures each, and a banner of 140,000 zeros (which a budget of memory
//     alone let through), asked as the home screen asks its banner: the records made where the
//     reply is read and taken in the reply's callback. The longest block from the request to the
//     records taken is reported (ms).
//   - a 19 MB picture handed to the disk cache: the call alone is timed; the write itself, on
//     the cache's own thread, is waited for with the timer paused; beside it, the same store
//     made in place, as the UI thread used to make it.
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/RecommendModel.h"
#include "platform/net/image/ImageCache.h"
#include "support/LongestBlock.h"
#include "support/MillionKeys.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

const QString kKeysAction = QStringLiteral("QueryKeys");
// The banners are asked as the home screen asks its banner, by position: the largest at one, the
// zeros at another.
const QString kBannerAction = QStringLiteral("QueryRecToApp");
const QString kLargestBannerPosition = QStringLiteral("2");
const QString kZerosPosition = QStringLiteral("9");
// The largest banner fetched: as many records as come within the reply's size limit (15.8 MB),
// far past any the server sends.
constexpr int kLargestBanner = 42'000;
constexpr int kZeros = 140'000;

// A banner reply of `count` records as the server writes them, each with its two pictures.
QByteArray bannerReply(int count)
{
    QJsonArray banners;
    for (int i = 0; i < count; ++i) {
        const QString id = QString::number(i);
        const auto picture = [&](int type, int height) {
            return QJsonObject{ { "type", type }, { "height", QString::number(height) },
                { "imgUrl", QStringLiteral("http://pictures.example/ad/%1-%2.jpg").arg(id).arg(height) } };
        };
        banners.append(QJsonObject{ { "id", id }, { "title", QStringLiteral("星光大道 第%1期").arg(id) },
            { "image", QStringLiteral("http://pictures.example/banner/%1.jpg").arg(id) }, { "relevanceType", 2 }, { "relevanceId", id },
            { "relevanceUrl", QStringLiteral("http://web.example/page/%1").arg(id) }, { "isJump", 1 }, { "adUrl", "" }, { "holdTime", 3 },
            { "adImageList", QJsonArray{ picture(1, 960), picture(2, 1136) } } });
    }
    return QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "message", "" }, { "datastr", banners } }).toJson(QJsonDocument::Compact);
}

QByteArray zerosReply(int count)
{
    QByteArray zeros = R"({"errorcode":0,"message":"","datastr":[)";
    for (int i = 0; i < count; ++i)
        zeros += i ? ",0" : "0";
    return zeros + "]}";
}

TestServer& keysServer()
{
    static TestServer* server = [] {
        auto* thread = new QThread;
        thread->start();
        auto* context = new QObject;
        context->moveToThread(thread);
        TestServer* made = nullptr;
        QMetaObject::invokeMethod(
            context,
            [&made] {
                made = new TestServer;
                made->listen();
                ScriptedReply reply;
                reply.body = millionKeysReply();
                made->setReply(kKeysAction, reply);
                ScriptedReply banner;
                banner.body = bannerReply(kLargestBanner);
                ScriptedReply zeros;
                zeros.body = zerosReply(kZeros);
                made->setResponder(kBannerAction, [banner, zeros](const RecordedRequest& request) {
                    return request.params.value(QStringLiteral("positionId")) == kZerosPosition ? zeros : banner;
                });
            },
            Qt::BlockingQueuedConnection);
        return made;
    }();
    return *server;
}

void BM_ReplyAtTheSizeLimitUiBlock(benchmark::State& state)
{
    const QString url = keysServer().apiBase() + kKeysAction + QStringLiteral("/index.do");
    // The first reply of the process is read into memory the process has never touched, whose
    // pages the kernel hands over one fault at a time; later ones reuse what the first freed.
    qint64 first = -1;
    qint64 later = 0;
    for (auto _ : state) {
        bool ended = false;
        bool succeeded = false;
        {
            const LongestBlock block;
            const DataTask task = NetworkManagerTestDoor::get(
                url, {},
                [&](const ApiReply&) {
                    succeeded = true;
                    ended = true;
                },
                [&](const HttpError&) { ended = true; });
            while (!ended)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (first < 0)
                first = block.longestMs();
            else
                later = std::max(later, block.longestMs());
        }
        if (!succeeded)
            state.SkipWithError("the reply failed");
    }
    state.counters["first block ms"] = double(first);
    state.counters["later block ms"] = double(later);
}

// The UI thread's longest block from a banner's request to its records taken, as the home screen
// asks for them (made where the reply is read) and takes them in the reply's callback.
// With `replacing`, the records are kept as the home screen keeps its banner, and each reply's
// replace those of the one before (a pull-down): the old ones are let go in the callback.
void bannerUiBlock(benchmark::State& state, const QString& position, qsizetype expectedRecords, bool replacing = false)
{
    qputenv("MIRELO_API_BASE", keysServer().baseUrl().toUtf8());
    qint64 longest = 0;
    QList<RecommendModel> shown;
    for (auto _ : state) {
        bool ended = false;
        qsizetype records = -1;
        {
            const LongestBlock block;
            const ReadTask task = NetworkManager::getRequestForRecommendPositionWithPositionID(
                position,
                [&](const ApiReply& reply) {
                    if (replacing)
                        shown = reply.records<RecommendModel>();
                    records = reply.records<RecommendModel>().size();
                    ended = true;
                },
                RequestFailure([&] { ended = true; }), NetworkManager::listOf<RecommendModel>());
            while (!ended)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            longest = std::max(longest, block.longestMs());
        }
        if (records != expectedRecords)
            state.SkipWithError("the banner gave another count of records");
    }
    state.counters["longest block ms"] = double(longest);
}

void BM_LargestBannerUiBlock(benchmark::State& state) { bannerUiBlock(state, kLargestBannerPosition, kLargestBanner); }

// The largest banner replacing the one before: its records let go where the screen takes the new.
void BM_LargestBannerReplacedUiBlock(benchmark::State& state) { bannerUiBlock(state, kLargestBannerPosition, kLargestBanner, true); }

// 140,000 zeros: within the records' memory budget, every one is made.
void BM_BannerOfZerosUiBlock(benchmark::State& state) { bannerUiBlock(state, kZerosPosition, kZeros); }

QByteArray pictureBytes()
{
    QByteArray bytes(19 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator noise(3);
    noise.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    return bytes;
}

// A cache key of its own for each store, as each picture is another address.
QString pictureKey(int round) { return ImageCache::keyForUrl(QUrl(QStringLiteral("http://pictures.example/%1.jpg").arg(round))); }

void BM_DiskCacheHandOverOfA19MbPicture(benchmark::State& state)
{
    QTemporaryDir folder;
    ImageCache cache(folder.path());
    const QByteArray bytes = pictureBytes();
    int round = 0;
    for (auto _ : state) {
        cache.writeToDiskLater(pictureKey(++round), bytes);
        state.PauseTiming();
        cache.waitForWrites();
        state.ResumeTiming();
    }
}

// The same store made on the calling thread, as it used to be made on the UI thread.
void BM_DiskCacheStoreOfA19MbPictureInPlace(benchmark::State& state)
{
    QTemporaryDir folder;
    ImageCache cache(folder.path());
    const QByteArray bytes = pictureBytes();
    int round = 0;
    for (auto _ : state)
        cache.storeDataOnDisk(pictureKey(++round), bytes);
}

} // namespace

BENCHMARK(BM_ReplyAtTheSizeLimitUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LargestBannerUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LargestBannerReplacedUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BannerOfZerosUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DiskCacheHandOverOfA19MbPicture)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_DiskCacheStoreOfA19MbPictureInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
