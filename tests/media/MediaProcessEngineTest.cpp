// The application's side of a media program, against a hostile program: the test is the program,
// writing to the other end of the socket. Every message out of bounds ends the stream with the
// player's error, and nothing of it reaches the screen; a well-formed one is shown from the
// program's memory without a copy, and the picture's slot is given back once let go.
#include "RowName.h"
#include "WaitUntil.h"
#include "platform/media/MediaChannel.h"
#include "platform/media/MediaMessage.h"
#include "platform/media/MediaProcessEngine.h"
#include "platform/media/MediaStatusPage.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct RecordingObserver : StreamEngineObserver
{
    void enginePrepared(double duration, bool) override { events << QStringLiteral("prepared:%1").arg(duration); }
    void engineFrame(const QImage& image, double, quint64 serial) override
    {
        frames << image;
        events << QStringLiteral("frame:%1").arg(serial);
    }
    void engineLoadState(int bits) override { events << QStringLiteral("load:%1").arg(bits); }
    void engineSeekDone() override { events << QStringLiteral("seekDone"); }
    void engineFinished(int reason, const QString& detail) override
    {
        events << QStringLiteral("finish:%1").arg(reason);
        finishDetail = detail;
    }

    QStringList events;
    QList<QImage> frames;
    QString finishDetail;
};

// Shared memory as the program makes it: `bytes` long, sealed against shrinking unless told not to.
int memoryOf(size_t bytes, bool sealed = true)
{
    const int fd = ::memfd_create("test-pictures", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, off_t(bytes)), 0);
    if (sealed) {
        EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW), 0);
    }
    return fd;
}

// What the test's program sends: a message, with the memory it hands over (or none).
struct Sent
{
    MediaMessage message;
    int fd = -1;
};

MediaMessage ring(uint32_t id, uint32_t width, uint32_t height, uint32_t slotCount)
{
    MediaMessage message(MediaMessage::FrameRing);
    message.ring = id;
    message.width = width;
    message.height = height;
    message.slotCount = slotCount;
    return message;
}

MediaMessage frame(uint32_t ringId, uint32_t slot, uint64_t serial)
{
    MediaMessage message(MediaMessage::Frame);
    message.ring = ringId;
    message.slot = slot;
    message.serial = serial;
    message.number = 0.04 * double(serial);
    return message;
}

constexpr size_t kRingBytes = 16 * 8 * 4 * 2;

class MediaProcessEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_TRUE(MediaChannel::makePair(ends));
        program = std::make_unique<MediaChannel>(ends[1]);
        StreamEngineSettings settings;
        // The application's deadlines of the stream, on a clock that moves only when the test says.
        const auto start = std::chrono::steady_clock::now();
        settings.progressClock = [this, start] { return start + std::chrono::milliseconds(movedMs); };
        configure(settings);
        engine = std::make_unique<MediaProcessEngine>(std::make_shared<MediaChannel>(ends[0]), settings, &observer);
        engine->prepare();
        // The program's page, as it hands it over first; the test keeps it to write into.
        const int page = memoryOf(MediaStatusPage::kBytes);
        void* mapped = ::mmap(nullptr, MediaStatusPage::kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, page, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        statusPage = static_cast<MediaStatusPage*>(mapped);
        ASSERT_TRUE(program->send(MediaMessage(MediaMessage::StatusPage), true, page));
        ::close(page);
    }

    void TearDown() override
    {
        engine.reset();
        if (statusPage)
            ::munmap(statusPage, MediaStatusPage::kBytes);
    }

    virtual void configure(StreamEngineSettings&) { }

    void sendAll(const QList<Sent>& messages)
    {
        for (const Sent& sent : messages) {
            ASSERT_TRUE(program->send(sent.message, true, sent.fd));
            if (sent.fd >= 0)
                ::close(sent.fd);
        }
    }

    // What the program read from the application, by type.
    QList<MediaMessage> received(MediaMessage::Type type)
    {
        QList<MediaMessage> found;
        MediaMessage message;
        int fd = -1;
        while (program->read(&message, &fd) == MediaChannel::Read::Message) {
            if (message.type == type)
                found << message;
        }
        return found;
    }

    RecordingObserver observer;
    std::unique_ptr<MediaChannel> program;
    std::unique_ptr<MediaProcessEngine> engine;
    MediaStatusPage* statusPage = nullptr;
    qint64 movedMs = 0;
};

TEST_F(MediaProcessEngineTest, ShowsAPictureFromTheProgramsMemoryAndGivesItsSlotBack)
{
    const int memory = memoryOf(kRingBytes);
    auto* pixels = static_cast<uint32_t*>(::mmap(nullptr, kRingBytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0));
    ASSERT_NE(pixels, MAP_FAILED);
    std::fill(pixels + 16 * 8, pixels + 2 * 16 * 8, 0xff336699u);
    MediaMessage prepared(MediaMessage::Prepared);
    prepared.number = 10;
    prepared.integer = 1;
    sendAll({ { prepared }, { ring(1, 16, 8, 2), memory }, { frame(1, 1, 1) } });

    ASSERT_TRUE(waitUntil([&] { return observer.frames.size() == 1; })) << observer.events.join(' ').toStdString();
    EXPECT_EQ(observer.events.join(' ').toStdString(), "prepared:10 frame:1");
    QImage shown = observer.frames.takeFirst();
    EXPECT_EQ(shown.size(), QSize(16, 8));
    EXPECT_EQ(shown.pixel(15, 7), 0xff336699u);
    // Shown from the program's memory, not a copy of it: what the program writes into the slot
    // is what the picture holds.
    pixels[16 * 8] = 0xff000000u;
    EXPECT_EQ(shown.pixel(0, 0), 0xff000000u);
    EXPECT_TRUE(received(MediaMessage::Release).isEmpty());

    shown = QImage();
    const QList<MediaMessage> released = received(MediaMessage::Release);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0].ring, 1u);
    EXPECT_EQ(released[0].slot, 1u);
    ::munmap(pixels, kRingBytes);
}

// While the GUI thread is held (the test runs no event loop), the program's pictures are taken off
// the socket all the same: each newer one replaces the one not shown yet, whose slot goes back to
// the program at once. Once free, the GUI thread shows the newest alone.
// The program makes its pictures at the view's size: it is told each new size once, and never a
// size of no pixels.
TEST_F(MediaProcessEngineTest, TellsTheProgramEachNewViewSize)
{
    engine->setViewSize(320, 180);
    engine->setViewSize(320, 180);
    engine->setViewSize(0, 90);
    engine->setViewSize(640, 360);
    QStringList told;
    for (const MediaMessage& message : received(MediaMessage::ViewSize))
        told << QStringLiteral("%1x%2").arg(message.width).arg(message.height);
    EXPECT_EQ(told.join(' ').toStdString(), "320x180 640x360");
}

TEST_F(MediaProcessEngineTest, PicturesSentWhileTheGuiThreadIsHeldReplaceEachOtherAndGiveTheirSlotsBack)
{
    // Waits without running the event loop, as a held GUI thread does.
    const auto releasedWhileHeld = [&] {
        QList<MediaMessage> released;
        QElapsedTimer held;
        held.start();
        while (released.isEmpty() && held.elapsed() < 5000) {
            released = received(MediaMessage::Release);
            QThread::msleep(5);
        }
        return released;
    };
    sendAll({ { ring(1, 16, 8, 2), memoryOf(kRingBytes) }, { frame(1, 0, 1) }, { frame(1, 1, 2) } });
    QList<MediaMessage> released = releasedWhileHeld();
    ASSERT_EQ(released.size(), 1) << "the first picture's slot given back while the GUI thread is held";
    EXPECT_EQ(released[0].slot, 0u);
    // The program writes the next picture into the slot it got back.
    sendAll({ { frame(1, 0, 3) } });
    released = releasedWhileHeld();
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released[0].slot, 1u);
    EXPECT_TRUE(observer.frames.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return observer.frames.size() == 1; })) << observer.events.join(' ').toStdString();
    EXPECT_FALSE(waitUntil([&] { return observer.frames.size() > 1; }, 100));
    EXPECT_EQ(observer.events.join(' ').toStdString(), "frame:3");
}

struct HostileRow
{
    const char* name;
    std::function<QList<Sent>()> messages;
    // The well-formed frames among the messages, shown before the one out of bounds.
    int shown = 0;
};

class MediaProcessEngineHostileTest : public MediaProcessEngineTest, public ::testing::WithParamInterface<HostileRow>
{
};

TEST_P(MediaProcessEngineHostileTest, EndsTheStreamWithTheErrorAndShowsNothing)
{
    sendAll(GetParam().messages());
    ASSERT_TRUE(waitUntil([&] { return observer.events.contains(QStringLiteral("finish:1")); })) << observer.events.join(' ').toStdString();
    EXPECT_EQ(observer.frames.size(), GetParam().shown);
    EXPECT_TRUE(observer.finishDetail.contains(QStringLiteral("out of bounds"))) << observer.finishDetail.toStdString();
    // Nothing more is read once the stream ended.
    const qsizetype events = observer.events.size();
    sendAll({ { MediaMessage(MediaMessage::SeekDone) } });
    EXPECT_FALSE(waitUntil([&] { return observer.events.size() != events; }, 200));
}

INSTANTIATE_TEST_SUITE_P(Messages, MediaProcessEngineHostileTest,
    ::testing::Values(HostileRow{ "a frame before any ring", [] { return QList<Sent>{ { frame(1, 0, 1) } }; } },
        HostileRow{ "a ring its program may still shrink", [] { return QList<Sent>{ { ring(1, 16, 8, 2), memoryOf(kRingBytes, false) } }; } },
        HostileRow{ "a ring smaller than its pictures", [] { return QList<Sent>{ { ring(1, 16, 8, 2), memoryOf(kRingBytes - 1) } }; } },
        HostileRow{ "a ring without its memory", [] { return QList<Sent>{ { ring(1, 16, 8, 2) } }; } },
        HostileRow{ "pictures wider than the largest played", [] { return QList<Sent>{ { ring(1, 8193, 1, 1), memoryOf(8193 * 4) } }; } },
        HostileRow{ "a ring of five slots", [] { return QList<Sent>{ { ring(1, 1, 1, 5), memoryOf(5 * 4) } }; } },
        HostileRow{ "a slot past the ring",
            [] { return QList<Sent>{ { ring(1, 16, 8, 2), memoryOf(kRingBytes) }, { frame(1, 2, 1) } }; } },
        HostileRow{ "a frame of an older ring",
            [] { return QList<Sent>{ { ring(2, 16, 8, 2), memoryOf(kRingBytes) }, { frame(1, 0, 1) } }; } },
        HostileRow{ "a frame number given twice",
            [] { return QList<Sent>{ { ring(1, 16, 8, 2), memoryOf(kRingBytes) }, { frame(1, 0, 2) }, { frame(1, 1, 2) } }; }, 1 },
        HostileRow{ "a duration that is no number",
            [] {
                MediaMessage prepared(MediaMessage::Prepared);
                prepared.number = std::numeric_limits<double>::quiet_NaN();
                return QList<Sent>{ { prepared } };
            } },
        HostileRow{ "load state bits past the known ones",
            [] {
                MediaMessage load(MediaMessage::LoadState);
                load.integer = 8;
                return QList<Sent>{ { load } };
            } },
        HostileRow{ "an answer to a seek never asked for", [] { return QList<Sent>{ { MediaMessage(MediaMessage::SeekAccepted) } }; } },
        HostileRow{ "a command", [] { return QList<Sent>{ { MediaMessage(MediaMessage::Play) } }; } },
        HostileRow{ "a second status page", [] { return QList<Sent>{ { MediaMessage(MediaMessage::StatusPage), memoryOf(MediaStatusPage::kBytes) } }; } },
        HostileRow{ "memory beside a message that carries none", [] { return QList<Sent>{ { MediaMessage(MediaMessage::SeekDone), memoryOf(4096) } }; } }),
    RowNamed());

// A program whose page beats on but whose stream does not move: the application keeps its own
// deadlines, and the stream ends with the error at the one due, not a moment before.
class MediaProcessEngineProgressTest;

struct ProgressRow
{
    const char* name;
    // Brings the stream where its deadline runs; returns when, on the test's clock, it last moved
    // on or was asked to.
    std::function<qint64(MediaProcessEngineProgressTest&)> bring;
    const char* detail;
};

class MediaProcessEngineProgressTest : public MediaProcessEngineTest, public ::testing::WithParamInterface<ProgressRow>
{
public:
    void SetUp() override
    {
        MediaProcessEngineTest::SetUp();
        QObject::connect(&beat, &QTimer::timeout, [this] { ++statusPage->beats; });
        beat.start(MediaStatusPage::kBeatMs);
    }

    // A demuxer clock that stands while the steady clock runs: the application sends the program
    // the clock's offset at each of its looks at the page, so a look is seen by its message.
    void configure(StreamEngineSettings& settings) override
    {
        const auto start = std::chrono::steady_clock::now();
        settings.demuxerClock = [start] { return start; };
    }
    // Returns once the application has looked at the page after this call.
    bool waitForALook()
    {
        received(MediaMessage::ClockOffset);
        return waitUntil([&] { return !received(MediaMessage::ClockOffset).isEmpty(); });
    }

    void prepared(bool hasVideo)
    {
        MediaMessage message(MediaMessage::Prepared);
        message.number = 10;
        message.integer = hasVideo ? 1 : 0;
        sendAll({ { message } });
        ASSERT_TRUE(waitFor(QStringLiteral("prepared:10")));
    }
    // Prepared, asked to play, and its first picture shown.
    void playing()
    {
        prepared(true);
        engine->play();
        sendAll({ { ring(1, 16, 8, 2), memoryOf(kRingBytes) }, { frame(1, 0, 1) } });
        ASSERT_TRUE(waitFor(QStringLiteral("frame:1")));
    }
    bool waitFor(const QString& event) { return waitUntil([&] { return observer.events.contains(event); }); }
    bool finished() const { return observer.events.contains(QStringLiteral("finish:1")); }
    void moveTo(qint64 ms) { movedMs = ms; }
    MediaProcessEngine& played() { return *engine; }
    MediaStatusPage& page() { return *statusPage; }
    void send(const QList<Sent>& messages) { sendAll(messages); }

private:
    QTimer beat;
};

TEST_P(MediaProcessEngineProgressTest, EndsTheStreamWithTheErrorThirtySecondsAfterItLastMoved)
{
    const qint64 last = GetParam().bring(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(finished()) << observer.events.join(' ').toStdString();
    moveTo(last + 29'900);
    EXPECT_FALSE(waitUntil([&] { return finished(); }, 300)) << observer.finishDetail.toStdString();
    moveTo(last + 30'000);
    ASSERT_TRUE(waitUntil([&] { return finished(); })) << observer.events.join(' ').toStdString();
    EXPECT_TRUE(observer.finishDetail.contains(QLatin1String(GetParam().detail))) << observer.finishDetail.toStdString();
}

constexpr const char* kNothingShown = "nothing shown within 30 s of opening";
constexpr const char* kStoodStill = "no picture and no sound for 30 s while playing";

INSTANTIATE_TEST_SUITE_P(Streams, MediaProcessEngineProgressTest,
    ::testing::Values(ProgressRow{ "beating and never prepared", [](MediaProcessEngineProgressTest&) { return qint64(0); }, kNothingShown },
        ProgressRow{ "prepared and asked to play, never a picture",
            [](MediaProcessEngineProgressTest& test) {
                test.prepared(true);
                test.played().play();
                return qint64(0);
            },
            kNothingShown },
        ProgressRow{ "a picture, another five seconds on, then none",
            [](MediaProcessEngineProgressTest& test) {
                test.playing();
                test.moveTo(5'000);
                test.send({ { frame(1, 1, 2) } });
                EXPECT_TRUE(test.waitFor(QStringLiteral("frame:2")));
                return qint64(5'000);
            },
            kStoodStill },
        ProgressRow{ "sound alone whose clock moved seven seconds on, then stood",
            [](MediaProcessEngineProgressTest& test) {
                test.prepared(false);
                test.played().play();
                test.moveTo(7'000);
                test.page().timeBits = MediaStatusPage::bitsOf(1.5);
                EXPECT_TRUE(test.waitForALook());
                return qint64(7'000);
            },
            kStoodStill },
        ProgressRow{ "paused for a minute, then asked to play",
            [](MediaProcessEngineProgressTest& test) {
                test.playing();
                test.played().pause();
                test.moveTo(60'000);
                EXPECT_FALSE(waitUntil([&test] { return test.finished(); }, 300)) << "a paused stream owes nothing";
                test.played().play();
                return qint64(60'000);
            },
            kStoodStill }),
    RowNamed());

} // namespace
