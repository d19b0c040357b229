#include "DemoServerTest.h"

#include "demo/media/StreamStore.h"
#include "support/WaitUntil.h"

namespace {

// The demo video under /streams/: the replay and the highlights are made at start, the live
// stream grows while the server runs; the rooms and highlights point at them.
TEST_F(DemoServerTest, ServesTheReplayHighlightsAndLiveStreamTheRecordsName)
{
    std::unique_ptr<DemoServer> streaming = startServer();
    ASSERT_TRUE(streaming->startStreams());
    const QString base = streaming->baseUrl() + QStringLiteral("streams/");
    ASSERT_TRUE(waitUntil([&] { return fetch(base + StreamStore::highlight(StreamStore::kHighlights)).status == 200; }));
    const Fetched replay = fetch(base + StreamStore::kReplay);
    EXPECT_EQ(replay.contentType, "application/vnd.apple.mpegurl");
    EXPECT_TRUE(replay.body.contains("#EXT-X-ENDLIST"));
    EXPECT_EQ(replay.body.count("#EXTINF"), 60);
    EXPECT_EQ(fetch(base + StreamStore::highlight(1)).contentType, "video/mp4");
    ASSERT_TRUE(waitUntil([&] { return fetch(base + StreamStore::kLive).body.contains("#EXTINF"); }));
    EXPECT_FALSE(fetch(base + StreamStore::kLive).body.contains("#EXT-X-ENDLIST"));
    for (const char* outside : { "streams/nothing.ts", "streams/" })
        EXPECT_EQ(fetch(streaming->baseUrl() + QLatin1String(outside)).status, 404) << outside;
    // Clients resolve "..", so the server gets it only from a client that does not.
    DemoRequest climbing;
    climbing.method = "GET";
    climbing.path = QStringLiteral("/streams/../streams/replay/index.m3u8");
    EXPECT_EQ(streaming->handle(climbing).status, 404);

    const Reply lives = getUrl(streaming->baseUrl() + QStringLiteral("mirelo-war-2.0.0/QueryStarTrailLiveList/index.do"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("5") } });
    ASSERT_TRUE(lives.answered);
    const QJsonObject room = lives.datastr().toArray().first().toObject();
    EXPECT_EQ(room.value(QStringLiteral("vedioUrlHls")).toString(), base + StreamStore::kLive);
    EXPECT_EQ(room.value(QStringLiteral("vedioPlaybackUrl")).toString(), base + StreamStore::kReplay);
}

} // namespace
