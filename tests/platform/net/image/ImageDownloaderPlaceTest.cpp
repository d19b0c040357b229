// The places for downloads and for decoding, against many hosts whose pictures hardly move or
// take their decoder long: a normal picture of another host comes within a couple of seconds
// whatever they do, and a download that moves keeps its place.
#include "TestPictures.h"
#include "support/MachineLoad.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Outcome = std::shared_ptr<std::optional<ImageDownloader::Result>>;

bool done(const Outcome& outcome) { return outcome->has_value(); }

// A byte every half second, without end.
ScriptedReply dripping()
{
    ScriptedReply reply{ .body = QByteArray(1024, 'x'), .contentType = "image/png" };
    reply.trickle = { 1, 500, true };
    return reply;
}

// Nothing at all, the connection held open: no headers for ten minutes.
ScriptedReply silent() { return { .body = TestPictures::encoded(Qt::red), .contentType = "image/png", .delayMs = 600000 }; }

// 770 bytes whose decoder works through 64 empty scans of a 8192 x 8192 picture: exactly the
// work budget, two seconds and more of a decoding thread each.
ScriptedReply slowToDecode() { return { .body = TestPictures::restartFilledJpeg(QSize(8192, 8192), 0, 64), .contentType = "image/jpeg" }; }

class ImageDownloaderPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(folder.isValid());
        server.setReply(QStringLiteral("normal.png"), { .body = TestPictures::encoded(Qt::blue), .contentType = "image/png" });
    }

    Outcome start(const QUrl& url)
    {
        auto outcome = std::make_shared<std::optional<ImageDownloader::Result>>();
        downloader.downloadImage(url, [outcome](const ImageDownloader::Result& result) { *outcome = result; }, QSize(100, 100));
        return outcome;
    }

    // A server of its own on 127.0.0.`last`: a host of its own.
    TestServer* host(int last)
    {
        servers.push_back(std::make_unique<TestServer>());
        EXPECT_TRUE(servers.back()->listen(QHostAddress(quint32(0x7f000000 + last)))) << "127.0.0." << last;
        return servers.back().get();
    }

    QUrl normal() const { return QUrl(server.baseUrl() + QStringLiteral("normal.png")); }

    TestServer server;
    std::vector<std::unique_ptr<TestServer>> servers;
    QTemporaryDir folder;
    ImageCache cache{ folder.filePath(QStringLiteral("cache")) };
    ImageDownloader downloader{ &cache };
};

struct FloodCase
{
    const char* name;
    int hosts;
    int picturesEach;
    ScriptedReply (*reply)();
};

class ImageDownloaderFloodTest : public ImageDownloaderPlaceTest, public ::testing::WithParamInterface<FloodCase>
{
};

// Pictures of many hosts, each its own or sharing its host with five more, asked for in one list,
// then a normal picture of another host once they are all under way: it comes within the low
// speed's window and a moment, where it waited for the floods' deadline (a minute) while they held
// every place, or for the slow decodes one after another.
TEST_P(ImageDownloaderFloodTest, ANormalPictureOfAnotherHostComesWithinAboutTwoSeconds)
{
    const FloodCase& row = GetParam();
    const ScriptedReply reply = row.reply();
    QList<Outcome> flood;
    for (int last = 2; last < 2 + row.hosts; ++last) {
        TestServer* flooding = host(last);
        for (int picture = 0; picture < row.picturesEach; ++picture) {
            flooding->setReply(QStringLiteral("flood-%1").arg(picture), reply);
            flood << start(QUrl(flooding->baseUrl() + QStringLiteral("flood-%1").arg(picture)));
        }
    }
    const int asked = std::min(row.hosts * row.picturesEach, ImageDownloader::kMaximumFetches);
    ASSERT_TRUE(waitUntil(
        [&] {
            int requests = 0;
            for (const auto& flooding : servers)
                requests += int(flooding->requests().size());
            return requests >= asked;
        },
        60000));

    QElapsedTimer waited;
    waited.start();
    const Outcome shown = start(normal());
    const int bound = MachineLoad::scaled(ImageDownloader::kLowSpeedWindowMs + 2000);
    ASSERT_TRUE(waitUntil([&] { return done(shown); }, bound)) << "no normal picture in " << bound << " ms";
    RecordProperty("normalPictureMs", int(waited.elapsed()));
    EXPECT_TRUE((*shown)->succeeded()) << (*shown)->error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Floods, ImageDownloaderFloodTest,
    ::testing::Values(FloodCase{ "70 dripping pictures on 70 hosts", 70, 1, dripping },
        FloodCase{ "six dripping pictures on each of 11 hosts", 11, 6, dripping },
        FloodCase{ "70 pictures on 70 hosts that answer nothing", 70, 1, silent },
        FloodCase{ "20 pictures slow to decode on 20 hosts", 20, 1, slowToDecode }),
    RowNamed());

// One place, held by a download that drips: a picture of another host takes it. The dripping
// picture fails, its view keeps its placeholder, and shown again it is fetched again, as it was
// cut short for another, not refused.
TEST_F(ImageDownloaderPlaceTest, ADownloadThatHardlyMovesGivesItsPlaceToAnotherHostsPicture)
{
    downloader.setMaximumFetches(1);
    TestServer* drip = host(2);
    drip->setReply(QStringLiteral("drip.png"), dripping());
    const QUrl dripUrl(drip->baseUrl() + QStringLiteral("drip.png"));
    const Outcome dripOutcome = start(dripUrl);
    ASSERT_TRUE(drip->waitForRequests(QStringLiteral("drip.png"), 1, 60000));

    const Outcome shown = start(normal());
    ASSERT_TRUE(waitUntil([&] { return done(shown); }, 60000));
    EXPECT_TRUE((*shown)->succeeded()) << (*shown)->error.toStdString();
    ASSERT_TRUE(done(dripOutcome));
    EXPECT_TRUE((*dripOutcome)->error.contains(QLatin1String("bytes a second"))) << (*dripOutcome)->error.toStdString();

    start(dripUrl);
    EXPECT_TRUE(drip->waitForRequests(QStringLiteral("drip.png"), 2, 60000));
}

// One place, held by a download that moves (4 KB every tenth of a second, five seconds in all):
// a picture of another host waits for it to end, and both come.
TEST_F(ImageDownloaderPlaceTest, ADownloadThatMovesKeepsItsPlace)
{
    downloader.setMaximumFetches(1);
    TestServer* moving = host(2);
    ScriptedReply flowing{ .body = TestPictures::noisePng(256), .contentType = "image/png" };
    flowing.trickle = { 4096, 100 };
    moving->setReply(QStringLiteral("moving.png"), flowing);
    const Outcome movingOutcome = start(QUrl(moving->baseUrl() + QStringLiteral("moving.png")));
    ASSERT_TRUE(moving->waitForRequests(QStringLiteral("moving.png"), 1, 60000));

    const Outcome shown = start(normal());
    ASSERT_TRUE(waitUntil([&] { return done(shown); }, 120000));
    EXPECT_TRUE((*shown)->succeeded()) << (*shown)->error.toStdString();
    ASSERT_TRUE(done(movingOutcome)) << "the picture of another host came first";
    EXPECT_TRUE((*movingOutcome)->succeeded()) << (*movingOutcome)->error.toStdString();
    EXPECT_EQ(moving->requestCount(QStringLiteral("moving.png")), 1);
}

} // namespace
