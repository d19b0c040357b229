// A thousand screens opened and left from a tab root, one registered screen after the other, the
// way their openers open them, while the scripted server answers late (some replies come after the
// screen has gone). Once the last reply is in, every screen must be gone again; the sanitizers
// (leaks included, with a small quarantine) watch the whole run. The resident memory is printed
// every hundred cycles, for the README's curve.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <unistd.h>

#include "../sweep/SweepFaults.h"
#include "../sweep/SweepScreens.h"
#include "app/ApplicationScreens.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/net/image/ImageCache.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"

namespace {

constexpr int kCycles = 1000;
constexpr int kSampleEvery = 100;
// Real-time delays of the replies, in turn: at once, soon, and later than the screen stays.
constexpr int kDelaysMs[] = { 0, 40, 150, 700 };
constexpr int kStayMs = 600;
// Replies this prompt are waited for while the screen shows.
constexpr int kPromptMs = 40;
constexpr int kStepMs = 100;

qint64 residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024 : -1;
}

QByteArray picturePng()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class SoakTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        ImageCache::shared()->setMemoryLimit(4 * 1024 * 1024);
        frame = std::make_unique<AppFrame>();
        logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("1"));
        server.setFile(QStringLiteral("/img/soak.png"), picturePng(), "image/png");
    }
    void TearDown() override
    {
        frame.reset();
        ImageCache::shared()->setMemoryLimit(ImageCache::kDefaultMemoryLimit);
        ApiTestFixture::TearDown();
    }

    // A list of two records and, for the screens that read one record, the same as an object: the
    // first holds ids, the second the address of a picture the server serves, in every key.
    ScriptedReply reply(int delayMs, bool asList) const
    {
        QJsonObject ids;
        QJsonObject pictures;
        for (const QString& key : recordKeys()) {
            ids.insert(key, QStringLiteral("1"));
            pictures.insert(key, server.baseUrl() + QStringLiteral("img/soak.png"));
        }
        const QJsonValue datastr = asList ? QJsonValue(QJsonArray{ ids, pictures }) : QJsonValue(ids);
        const QJsonObject envelope{ { "errorcode", 0 }, { "message", "" }, { "datastr", datastr } };
        return ScriptedReply{ .body = QJsonDocument(envelope).toJson(QJsonDocument::Compact),
            .contentType = "text/html",
            .status = 200,
            .delayMs = delayMs,
            .drop = ScriptedReply::Drop::None,
            .extraHeaders = {} };
    }

    int liveControllers() const { return int(frame->tabs()->findChildren<ViewController*>().size()); }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(SoakTest, AThousandScreensOpenedAndLeftWithRepliesInFlightAllGo)
{
    // The web page is left out: its engine keeps a cache of its own; so is the start-up, which
    // the program makes once, with the services it starts, and no screen opens or leaves.
    QList<SweepScreen> rows;
    for (const SweepScreen& row : sweepScreens()) {
        if (row.destination != Destination::WebPage && row.opener != SweepScreen::Opener::Launched && ScreenRegistry::hasFactory(row.destination))
            rows << row;
    }
    ASSERT_FALSE(rows.isEmpty());
    const int startControllers = liveControllers();
    QList<QPointer<ViewController>> opened;
    QStringList curve;

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const SweepScreen& row = rows.at(cycle % rows.size());
        const int delayMs = kDelaysMs[(cycle / int(rows.size()) + cycle) % int(std::size(kDelaysMs))];
        server.setFallbackReply(reply(delayMs, cycle % 2 == 0));
        QPointer<ViewController> screen = openAsItsOpenerDoes(row, *frame, server.baseUrl());
        ASSERT_FALSE(screen.isNull()) << row.name;
        opened << screen;
        // The prompt replies are in while the screen shows; the later ones arrive after it has gone.
        const bool repliesWhileShown = delayMs <= kPromptMs;
        for (int passed = 0; passed < kStayMs; passed += kStepMs) {
            if (repliesWhileShown) {
                ASSERT_TRUE(waitForIdleNetwork());
            }
            QCoreApplication::processEvents();
            ManualClock::advance(kStepMs);
        }
        leaveAsItCame(row, *frame, screen);
        ManualClock::advance(1000); // the slide out; the later replies are still on their way
        if ((cycle + 1) % kSampleEvery == 0) {
            ASSERT_TRUE(waitForIdleNetwork());
            ManualClock::advance(3000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            curve << QStringLiteral("%1:%2").arg(cycle + 1).arg(residentKilobytes() / 1024);
            std::cout << "SOAK cycle " << cycle + 1 << " resident " << residentKilobytes() / 1024 << " MB" << std::endl;
        }
    }

    ASSERT_TRUE(waitForIdleNetwork());
    ManualClock::advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList alive;
    for (const QPointer<ViewController>& screen : std::as_const(opened)) {
        if (screen)
            alive << screen->objectName();
    }
    alive.removeDuplicates();
    EXPECT_EQ(alive, QStringList());
    EXPECT_EQ(liveControllers(), startControllers);
    std::cout << "SOAK resident MB by cycle: " << curve.join(QLatin1Char(' ')).toStdString() << std::endl;
}
