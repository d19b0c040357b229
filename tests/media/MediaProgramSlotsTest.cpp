// A real media program whose every picture slot the application holds. A picture that finds no
// free slot within the program's slot wait is dropped and counted as painted, so the program goes
// on to the next picture at once; left unpainted, each such picture would also hold the program
// for the whole wait for a paint that cannot come, three times as long.
#include "MediaFixtureFiles.h"
#include "TestServer.h"
#include "WaitUntil.h"
#include "platform/media/MediaMessage.h"
#include "platform/media/MediaProcessEngine.h"
#include "platform/media/StreamEngineLoader.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps every picture it is handed (each holds its slot) and says each is painted.
struct HoldingObserver : StreamEngineObserver
{
    void enginePrepared(double, bool) override { prepared = true; }
    void engineFrame(const QImage& image, double, quint64 serial) override
    {
        held << image;
        lastSerial = serial;
        if (engine)
            engine->framePainted(serial);
    }
    void engineLoadState(int) override {}
    void engineSeekDone() override {}
    void engineFinished(int reason, const QString& detail) override { finish = QStringLiteral("%1 %2").arg(reason).arg(detail); }

    StreamEngine* engine = nullptr;
    bool prepared = false;
    QList<QImage> held;
    quint64 lastSerial = 0;
    QString finish;
};

TEST(MediaProgramSlotsTest, APictureWithoutAFreeSlotIsDroppedAsPaintedAndTheNextComesAfterTheSlotWaitAlone)
{
    qputenv("MIRELO_AUDIO_OUTPUT", "null");
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.serveFolder(QStringLiteral("streams/"), MediaFixtureFiles::folder());
    const QString program = StreamEngineLoader::programPath();
    ASSERT_FALSE(program.isEmpty()) << StreamEngineLoader::errorString().toStdString();

    StreamEngineSettings settings;
    settings.address = server.baseUrl() + QStringLiteral("streams/vod/index.m3u8");
    // Every picture goes to the screen however late, as in the live room.
    settings.playerOptions.insert(QStringLiteral("framedrop"), 0);
    HoldingObserver observer;
    auto engine = std::make_unique<MediaProcessEngine>(program, settings, &observer);
    observer.engine = engine.get();
    engine->prepare();
    ASSERT_TRUE(waitUntil([&] { return observer.prepared || !observer.finish.isEmpty(); })) << observer.finish.toStdString();
    engine->play();

    // The fixtures' small pictures fill a ring of the most slots there are; holding as many
    // pictures holds every slot.
    const auto ringSlots = qsizetype(MediaMessage::kMaxRingSlots);
    ASSERT_TRUE(waitUntil([&] { return observer.held.size() >= ringSlots || !observer.finish.isEmpty(); })) << observer.finish.toStdString();
    ASSERT_EQ(observer.held.size(), ringSlots);
    const quint64 heldUpTo = observer.lastSerial;
    const double heldFrom = engine->currentTime();
    // Six seconds of the program's clock (its sound plays on) with no slot to write into.
    constexpr double kHeldSeconds = 6;
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() >= heldFrom + kHeldSeconds || !observer.finish.isEmpty(); }));
    ASSERT_TRUE(observer.finish.isEmpty()) << observer.finish.toStdString();
    EXPECT_EQ(observer.held.size(), ringSlots);
    const double heldFor = engine->currentTime() - heldFrom;

    observer.held.clear();
    ASSERT_TRUE(waitUntil([&] { return observer.lastSerial > heldUpTo || !observer.finish.isEmpty(); })) << observer.finish.toStdString();
    // The pictures handed over meanwhile were dropped, each after the slot wait (half a second):
    // about two a second. Had each also waited for its paint (a second more), at most one in
    // one and a half.
    const quint64 dropped = observer.lastSerial - heldUpTo - 1;
    EXPECT_GT(double(dropped), heldFor) << dropped << " pictures dropped in " << heldFor << " s";
    engine->shutDown();
}

} // namespace
