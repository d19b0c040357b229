// The share procedure of the detail screens on real widgets offscreen: the service's own sheet,
// the app's real client and the scripted server.
#include "core/share/ShareProcedure.h"
#include "core/config/AppConfig.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/tools/MyTools.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/ViewController.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Casts the process-wide share service to the local implementation with no check, so every helper
// and test here relies on ShareService::shared() returning a LocalShareService.
LocalShareService* localService() { return static_cast<LocalShareService*>(ShareService::shared()); }

// The trail share has a 40 by 30 image and content ID "2001". Every ending row reuses it and
// changes only its kind.
ShareDetails trailShare()
{
    return { .title = QStringLiteral("叶书遥机场接机"),
        .shareText = QStringLiteral("叶书遥机场接机「澜叶」紧跟爱豆的脚步"),
        .sheetText = QStringLiteral("「澜叶」紧跟爱豆的脚步"),
        .url = QStringLiteral("http://share.example/trail/2001"),
        .image = QImage(40, 30, QImage::Format_RGB32),
        .contentID = QStringLiteral("2001"),
        .kind = ContentKind::starTrail() };
}

// The news share has a null image, so the sheet gets a 0 by 0 image. Its content ID "3007" sets
// its report apart from the trail's when both are sent in one test.
ShareDetails newsShare()
{
    return { .title = QStringLiteral("新片定档"),
        .shareText = QStringLiteral("新片定档 最新娱乐资讯"),
        .sheetText = QStringLiteral("最新娱乐资讯"),
        .url = QStringLiteral("http://share.example/news/3007"),
        .image = QImage(),
        .contentID = QStringLiteral("3007"),
        .kind = ContentKind::news() };
}

// The content object a share of `details` leaves: the title and address for the chat and feed
// targets, the share text alone for the microblog.
ShareContent expectedContent(const ShareDetails& details)
{
    ShareContent content;
    content.setTitle(details.title);
    content.setUrlResource(details.url);
    // The expected object holds exactly these five targets, so any stale target left on the
    // service's content, such as the "douban" one set in the first test, makes the equality with
    // the presented content fail.
    for (const QString& target : { ShareContent::kWeChatSession, ShareContent::kWeChatTimeline, ShareContent::kQQ, ShareContent::kQZone })
        content.setTarget(target, { details.title, details.url, {} });
    content.setTarget(ShareContent::kSina, { {}, {}, details.shareText });
    return content;
}

// Each test starts with a reset local service and a session logged in with "SESSION-TOKEN", which
// reports must carry as "se". It also gets a UserShare envelope on the scripted server and one
// ViewController pushed onto stack 0 of a fresh AppFrame.
class ShareProcedureTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        // The service is process-wide, so sheets and content left by an earlier test are cleared
        // here and again in TearDown.
        localService()->reset();
        logIn(QStringLiteral("SESSION-TOKEN"));
        server.setEnvelope(QStringLiteral("UserShare"), 0);
        frame = std::make_unique<AppFrame>();
        // Held in a QPointer so a test that deletes the screen can check that the pointer went
        // null.
        screen = new ViewController;
        frame->stack(0)->pushViewController(screen, false);
    }

    void TearDown() override
    {
        localService()->reset();
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // Lets a queued completion run and any report it started reach the server.
    void settle()
    {
        // Running the event loop once lets the queued completion run, and the network wait then
        // covers any report it started. A failed ASSERT here only returns from settle, so the
        // caller goes on to its own checks.
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitForIdleNetwork());
    }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
    QPointer<ViewController> screen;
};

TEST_F(ShareProcedureTest, TwoSharesInARowEachGiveTheSheetTheirOwnTargetsAndContent)
{
    // Something an earlier share of another kind left on the content object.
    localService()->defaultContent().setTarget(QStringLiteral("douban"), { QStringLiteral("旧标题"), QStringLiteral("http://old"), {} });

    ShareProcedure::share(screen->view(), trailShare());
    ShareSheet* sheet = localService()->shownShareSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet is shown in the frame's window, not in a separate one.
    EXPECT_EQ(sheet->window(), frame->window());
    const QStringList targets{ "sina", "wxsession", "wxtimeline", "qq", "qzone" };
    EXPECT_EQ(sheet->targets(), targets);
    // The tiles stand in that order from left to right, each with its name.
    int lastLeft = -1;
    for (const QString& target : targets) {
        QPushButton* tile = sheet->tileForTarget(target);
        ASSERT_NE(tile, nullptr) << target.toStdString();
        EXPECT_GT(tile->geometry().left(), lastLeft);
        lastLeft = tile->geometry().left();
    }
    // Waiting for the first report before the second share keeps the two reports in order, so
    // reports[0] is the trail's.
    QTest::mouseClick(sheet->tileForTarget(QStringLiteral("wxtimeline")), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), 1));

    ShareProcedure::share(screen->view(), newsShare());
    // chooseTarget ends the second share without a click. The test expects the same sheet order
    // for a news share as for a trail share.
    ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("sina")));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), 2));

    const QList<ShareSheetRequest> presented = localService()->presentedSheets();
    ASSERT_EQ(presented.size(), 2);
    const ShareDetails shares[] = { trailShare(), newsShare() };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(presented[i].appKey, AppConfig::serviceAppKey());
        EXPECT_EQ(presented[i].targets, targets);
        EXPECT_EQ(presented[i].text, shares[i].sheetText);
        // Images are compared by size only, so the news share's null image checks as 0 by 0.
        EXPECT_EQ(presented[i].image.size(), shares[i].image.size());
        // The content lists its targets in a different order from the sheet, and the earlier
        // "douban" target is gone.
        EXPECT_EQ(presented[i].content.configuredTargets(), QStringList({ "qq", "qzone", "sina", "wxsession", "wxtimeline" }));
        EXPECT_EQ(presented[i].content, expectedContent(shares[i]));
    }
    const QList<RecordedRequest> reports = server.requestsFor(QStringLiteral("UserShare"));
    EXPECT_EQ(reports[0].params.value(QStringLiteral("contentId")), QStringLiteral("2001"));
    // The report type follows the kind: "1" for a trail, "2" for news.
    EXPECT_EQ(reports[0].params.value(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(reports[1].params.value(QStringLiteral("contentId")), QStringLiteral("3007"));
    EXPECT_EQ(reports[1].params.value(QStringLiteral("type")), QStringLiteral("2"));
    EXPECT_EQ(reports[1].params.value(QStringLiteral("se")), QStringLiteral("SESSION-TOKEN"));
    // Each completed share shows one success toast.
    EXPECT_EQ(frame->toastTexts(), QStringList({ ShareProcedure::succeededText(), ShareProcedure::succeededText() }));
}

// Each row gives a test name for rowName, the kind put on the trail share, and the report "type"
// the kind should produce. It also says whether that ending must produce a report and a toast.
struct EndingRow
{
    const char* name;
    ContentKind kind;
    const char* code;
    // Ends the share on the sheet; the row's target, or empty for an ending without one.
    std::function<void(ShareSheet*)> end;
    bool shared;
};

class ShareEndingTest : public ShareProcedureTest, public testing::WithParamInterface<EndingRow>
{
};

// A failed ASSERT inside the returned lambda only leaves the lambda. The test still settles, and
// the missing report then fails the shared-row checks.
auto choose(const char* target)
{
    return [target](ShareSheet*) { ASSERT_TRUE(localService()->chooseTarget(QString::fromLatin1(target))); };
}

// Five rows end by choosing a target, and each maps a kind to its type code. The last three end
// the sheet without a target.
const EndingRow kEndings[] = {
    { "activity to the microblog", ContentKind::activity(), "0", choose("sina"), true },
    { "trail to a WeChat chat", ContentKind::starTrail(), "1", choose("wxsession"), true },
    { "news to WeChat Moments", ContentKind::news(), "2", choose("wxtimeline"), true },
    { "live room to QQ", ContentKind::liveRoom(), "3", choose("qq"), true },
    { "itinerary to QZone", ContentKind::starItinerary(), "10", choose("qzone"), true },
    { "cancel button", ContentKind::starTrail(), "1", [](ShareSheet*) { ASSERT_TRUE(localService()->cancelShareSheet()); }, false },
    { "tap beside the sheet", ContentKind::news(), "2",
        [](ShareSheet* sheet) { QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, 40)); }, false },
    { "window gone with the sheet", ContentKind::activity(), "0", [](ShareSheet* sheet) { delete sheet; }, false },
};

TEST_P(ShareEndingTest, OnlyACompletedShareShowsTheNoticeAndReportsItsContent)
{
    const EndingRow& row = GetParam();
    // Every row reports content ID "2001", so the type code is the only per-row difference in the
    // report.
    ShareDetails details = trailShare();
    details.kind = row.kind;
    ShareProcedure::share(screen->view(), details);
    ShareSheet* sheet = localService()->shownShareSheet();
    ASSERT_NE(sheet, nullptr);
    row.end(sheet);
    settle();

    if (row.shared) {
        // ASSERT_EQ stops the test before lastRequest is read if no report arrived.
        ASSERT_EQ(server.requestCount(QStringLiteral("UserShare")), 1);
        const RecordedRequest report = server.lastRequest(QStringLiteral("UserShare"));
        EXPECT_EQ(report.params.value(QStringLiteral("contentId")), QStringLiteral("2001"));
        EXPECT_EQ(report.params.value(QStringLiteral("type")), QString::fromLatin1(row.code));
        EXPECT_EQ(frame->toastTexts(), QStringList{ ShareProcedure::succeededText() });
    } else {
        EXPECT_EQ(server.requestCount(QStringLiteral("UserShare")), 0);
        EXPECT_TRUE(frame->toastTexts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ShareEndingTest, testing::ValuesIn(kEndings), rowName<EndingRow>);

TEST_F(ShareProcedureTest, AShareCompletedAfterTheScreenIsGoneIsStillReportedWithoutANotice)
{
    ShareProcedure::share(screen->view(), trailShare());
    // The screen is popped and then deleted before the target is chosen, so the completion finds
    // no view to show a toast on.
    frame->stack(0)->popViewControllerAnimated(false);
    delete screen.data();
    ASSERT_TRUE(screen.isNull());

    ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("qq")));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), 1));
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserShare")).params.value(QStringLiteral("contentId")), QStringLiteral("2001"));
    // The report still goes out after the screen is gone, but no toast is shown.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_F(ShareProcedureTest, TheSheetAloneLeavesTheContentAsItWasAndNeverReports)
{
    // A full share is cancelled first, so the snapshot holds whatever content the share procedure
    // left on the service.
    ShareProcedure::share(screen->view(), trailShare());
    ASSERT_TRUE(localService()->cancelShareSheet());
    const ShareContent before = localService()->defaultContent();

    const QImage icon(18, 18, QImage::Format_ARGB32);
    // presentSheet takes only text and an image, and the test expects it to leave the content
    // object untouched.
    ShareProcedure::presentSheet(screen->view(), QStringLiteral("澜叶，让追星更简单"), icon);
    ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("wxsession")));
    settle();

    const ShareSheetRequest presented = localService()->presentedSheets().last();
    EXPECT_EQ(presented.text, QStringLiteral("澜叶，让追星更简单"));
    EXPECT_EQ(presented.image.size(), icon.size());
    // With no ShareDetails, the sheet gets the standard target list.
    EXPECT_EQ(presented.targets, ShareContent::standardTargets());
    EXPECT_EQ(presented.content, before);
    // Choosing a target from this bare sheet sends no report and shows no toast.
    EXPECT_EQ(server.requestCount(QStringLiteral("UserShare")), 0);
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

TEST_F(ShareProcedureTest, ARefusedOrLostReportChangesNothingOnScreen)
{
    // Replies are used in order: the first report gets error code 3, and the second is dropped
    // before any reply.
    server.enqueueReply(QStringLiteral("UserShare"), ScriptedReply{ .body = R"({"errorcode":3,"message":"分享记录失败"})" });
    ScriptedReply lost;
    lost.drop = ScriptedReply::Drop::BeforeReply;
    server.enqueueReply(QStringLiteral("UserShare"), lost);
    for (int share = 1; share <= 2; ++share) {
        ShareProcedure::share(screen->view(), trailShare());
        ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("qq")));
        // waitForRequests counts requests made so far, so the loop counter is the total expected
        // after each share.
        ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserShare"), share));
        settle();
    }
    // Both shares still show the success toast, and the screen stays on top whatever happens to
    // the report.
    EXPECT_EQ(frame->toastTexts(), QStringList({ ShareProcedure::succeededText(), ShareProcedure::succeededText() }));
    EXPECT_EQ(frame->stack(0)->topViewController(), screen.data());
}

TEST_F(ShareProcedureTest, ASecondSheetEndsTheFirstAsCancelled)
{
    ShareProcedure::share(screen->view(), trailShare());
    // The second share replaces the first sheet before any target is chosen. Only one report
    // follows, and it carries the news share's ID "3007".
    ShareProcedure::share(screen->view(), newsShare());
    ASSERT_TRUE(localService()->chooseTarget(QStringLiteral("qzone")));
    settle();
    ASSERT_EQ(server.requestCount(QStringLiteral("UserShare")), 1);
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserShare")).params.value(QStringLiteral("contentId")), QStringLiteral("3007"));
}

} // namespace
