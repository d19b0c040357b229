// What pictures without end cost the UI thread on a Release build, and how soon a normal picture
// from another host comes among them: as many hosts as the picture budget has room for downloads
// at the size limit (19), each answering every picture with a body without end written from a
// thread of its own as fast as the connection takes it. Each picture stopped at the limit is
// followed by the next of its host, as a list scrolled on shows them, for five seconds; one normal
// picture from the scripted test server is asked for as they start. Reported: the UI thread's
// longest block (a 5 ms timer's longest gap, less its interval, in real time and in the thread's
// own processor time) and when the normal picture came (ms).
#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/net/image/TestPictures.h"
#include "support/FloodServer.h"
#include "support/LongestBlock.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kHosts = int(ImageDownloader::kPictureMemoryBudget / ImageDownloader::kDefaultMaximumBytes);
constexpr qint64 kWatchedMs = 5000;

void BM_PictureFloodsUiBlock(benchmark::State& state)
{
    std::vector<std::unique_ptr<FloodServer>> hosts;
    for (int host = 0; host < kHosts; ++host) {
        hosts.push_back(std::make_unique<FloodServer>("image/jpeg"));
        if (!hosts.back()->listen(0x7f000002 + host)) {
            state.SkipWithError("a loopback address could not be listened on");
            return;
        }
    }
    TestServer server;
    if (!server.listen()) {
        state.SkipWithError("the test server could not listen");
        return;
    }
    server.setReply(QStringLiteral("normal.png"), { .body = TestPictures::encoded(Qt::blue, "PNG", 64), .contentType = "image/png" });

    qint64 longest = 0;
    qint64 longestCpu = 0;
    qint64 slowestNormal = 0;
    int round = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        ImageCache cache(folder.filePath(QStringLiteral("cache")));
        auto downloader = std::make_unique<ImageDownloader>(&cache);
        QElapsedTimer watched;
        std::function<void(int, int)> show = [&](int host, int picture) {
            const QUrl url(hosts[host]->baseUrl() + QStringLiteral("endless-%1-%2.jpg").arg(round).arg(picture));
            downloader->downloadImage(
                url,
                [&, host, picture](const ImageDownloader::Result&) {
                    if (watched.elapsed() < kWatchedMs)
                        show(host, picture + 1);
                },
                QSize(100, 100), ImageFit::Cover, [] { return true; });
        };
        std::optional<qint64> normalMs;
        {
            const LongestBlock block;
            watched.start();
            for (int host = 0; host < kHosts; ++host)
                show(host, 0);
            downloader->downloadImage(QUrl(server.baseUrl() + QStringLiteral("normal.png?%1").arg(round)),
                [&](const ImageDownloader::Result& result) {
                    if (result.succeeded())
                        normalMs = watched.elapsed();
                });
            while (watched.elapsed() < kWatchedMs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            longest = std::max(longest, block.longestMs());
            longestCpu = std::max(longestCpu, block.longestCpuMs());
        }
        ++round;
        if (!normalMs) {
            state.SkipWithError("the normal picture did not come while the floods ran");
            return;
        }
        slowestNormal = std::max(slowestNormal, *normalMs);
        downloader.reset();
        // The aborted replies go on the loop's next turns.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    state.counters["longest block ms"] = double(longest);
    state.counters["longest block cpu ms"] = double(longestCpu);
    state.counters["normal picture ms"] = double(slowestNormal);
}

} // namespace

BENCHMARK(BM_PictureFloodsUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
