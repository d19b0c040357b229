// What pictures that never end cost the main thread: whatever their servers do, the screen keeps
// its frames. Read from the thread itself (LongestBlock), by the processor time it spends without
// coming back to its loop, so a loaded machine does not count as a block.
#include "TestPictures.h"
#include "support/FloodServer.h"
#include "support/LongestBlock.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// As many hosts as the default budget has room for downloads at the size limit at once.
constexpr int kHosts = int(ImageDownloader::kPictureMemoryBudget / ImageDownloader::kDefaultMaximumBytes);
constexpr qint64 kWatchedMs = 10000;

// A list of pictures from 127.0.0.2 on, one host each, whose servers write without end as fast
// as the connection takes it, from threads of their own. Each picture stopped at the size limit is
// followed by the next of its host, as a list scrolled on shows them, for as long as the test
// watches: the main thread is busy with them all that time, and one normal picture from another
// host comes meanwhile.
TEST(ImageDownloaderUiThreadTest, PicturesWithoutEndFromManyHostsHoldTheMainThreadNoLongerThanAFrameOrTwo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ImageCache cache(folder.filePath(QStringLiteral("cache")));
    ImageDownloader downloader(&cache);
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(QStringLiteral("normal.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    std::vector<std::unique_ptr<FloodServer>> hosts;
    for (int host = 0; host < kHosts; ++host) {
        hosts.push_back(std::make_unique<FloodServer>("image/jpeg"));
        ASSERT_TRUE(hosts.back()->listen(0x7f000002 + host)) << "127.0.0." << host + 2;
    }

    QElapsedTimer watched;
    watched.start();
    int refused = 0;
    QStringList unexpected;
    std::function<void(int, int)> show = [&](int host, int picture) {
        const QUrl url(hosts[host]->baseUrl() + QStringLiteral("endless-%1.jpg").arg(picture));
        downloader.downloadImage(
            url,
            [&, host, picture](const ImageDownloader::Result& result) {
                // Stopped at the size limit, or, where a busy machine feeds the sanitized client
                // too slowly to reach it, by the fetch's deadline.
                if (result.error.contains(QLatin1String("larger")) || result.error.contains(QLatin1String("took longer")))
                    ++refused;
                else
                    unexpected << result.error;
                if (watched.elapsed() < kWatchedMs)
                    show(host, picture + 1);
            },
            QSize(100, 100), ImageFit::Cover, [] { return true; });
    };
    std::optional<ImageDownloader::Result> normal;
    qint64 normalMs = -1;
    qint64 longest = 0;
    {
        const LongestBlock block;
        for (int host = 0; host < kHosts; ++host)
            show(host, 0);
        downloader.downloadImage(QUrl(server.baseUrl() + QStringLiteral("normal.png")), [&](const ImageDownloader::Result& r) {
            normal = r;
            normalMs = watched.elapsed();
        });
        // Watched for its whole time: what must not happen is a long block meanwhile.
        ASSERT_TRUE(waitUntil([&] { return watched.elapsed() >= kWatchedMs; }, kWatchedMs + patienceMs()));
        // The thread's own time: on a loaded machine its wait for a core is no block of its own.
        longest = block.longestCpuMs();
    }
    // The normal picture came while the floods ran: each holds the room of what it took so far,
    // and the other host's download started beside them (in 0.1-0.2 s here). Held for the most
    // each flood may reach, it waited until they reached the limit: 380 MB through the sanitized
    // client, longer than the watch on a machine whose every core is taken.
    ASSERT_TRUE(normal.has_value()) << "no normal picture in " << kWatchedMs << " ms";
    EXPECT_TRUE(normal->succeeded()) << normal->error.toStdString();
    // All of them flooded at once, and each that ended was stopped by a bound.
    for (const auto& host : hosts)
        EXPECT_GE(host->connectionCount(), 1);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1String("; ")).toStdString();
    // The sanitized build, several times slower than the application, takes 30-65 ms here and up
    // to 100 with every core taken; it took 0.9-1.3 s while a body grew as one block copied whole
    // at each growth, a megabyte of each reply was taken in a turn, and the bodies of the replies
    // that reached the limit together were given back in one turn. What it allows here, with room
    // for a loaded machine, holds a build without the sanitizer inside the 100 ms the UI thread's
    // budget allows.
    RecordProperty("mainThreadLongestMs", int(longest));
    RecordProperty("normalPictureMs", int(normalMs));
    EXPECT_LT(longest, 200) << "the main thread was held " << longest << " ms; " << refused << " pictures stopped at the limit";
}

} // namespace
