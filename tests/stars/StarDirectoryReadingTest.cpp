// The star directory's reply read where every reply is read, off the UI thread: a list at the
// reply's size limit, with or without a name that only the client's own decoding takes, leaves the
// UI thread free while it is read, filed and made into records; a list over a slow link loads
// however long it takes.
#include "StarScreenFixture.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/net/HttpSessionManager.h"
#include "platform/ui/scroll/TableView.h"
#include "stars/cells/StarCell.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/AllStarViewController.h"
#include "support/LongestBlock.h"
#include "support/MachineLoad.h"
#include "support/ManualClock.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <optional>

namespace {

const QString kList = QStringLiteral("QueryAllStarList");
// What no load makes the directory take short of a hang: a list at the size limit is read and made
// into records in seconds in the sanitized build.
constexpr int kHangMs = 120000;

// The directory's reply of `count` stars, about `bytes` long, written as the server writes it:
// Chinese names under ten initials, one star in twelve followed, one in twenty-five starting with a
// digit. `loneSurrogate`: one name in the middle holds an escaped lone surrogate, which only the
// client's own decoding takes.
QByteArray directoryBody(int count, qsizetype bytes, bool loneSurrogate)
{
    static const char* const kSurnames[] = { "林", "苏", "顾", "沈", "陆", "白", "周", "叶", "阮", "唐" };
    const QByteArray head = R"({"errorcode":0,"message":"","datastr":[)";
    const QByteArray tail = "]}";
    const auto starText = [&](int i, int padding) {
        QByteArray name = QByteArray(kSurnames[i % 10]) + "夏" + QByteArray::number(i);
        if (i % 25 == 24)
            name.prepend(QByteArray::number(i % 10));
        if (loneSurrogate && i == count / 2)
            name.prepend("\\ud800");
        return R"({"starInfoId":)" + QByteArray::number(i + 1) + R"(,"starName":")" + name + R"(","headImg":"/h/)" + QByteArray(padding, 'p') + QByteArray::number(i)
            + R"(.jpg","attentionedCount":)" + QByteArray::number(i % 997)
            + R"(,"isAttention":)" + (i % 12 == 11 ? "1" : "0") + R"(,"trailCount":)" + QByteArray::number(i % 13) + '}';
    };
    qsizetype plain = head.size() + tail.size() + count - 1;
    for (int i = 0; i < count; ++i)
        plain += starText(i, 0).size();
    const int padding = int(std::max<qsizetype>(0, (bytes - plain) / count));
    QByteArray body = head;
    body.reserve(bytes + count);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        body += starText(i, padding);
    }
    return body + tail;
}

ScriptedReply replyOf(const QByteArray& body)
{
    ScriptedReply reply;
    reply.body = body;
    return reply;
}

// The reply the directory's request is waiting for.
QNetworkReply* replyInFlight()
{
    const QList<QNetworkReply*> replies
        = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return replies.isEmpty() ? nullptr : replies.last();
}

class StarDirectoryReadingTest : public StarScreenFixture
{
protected:
    void open()
    {
        screen = qobject_cast<AllStarViewController*>(Router::open(Route::to(Destination::StarDirectory), frame->stack(0)));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(server.waitForRequests(kList, 1, kHangMs));
    }

    int rowCount() const
    {
        TableView* list = screen->starView()->starTabView();
        int rows = 0;
        for (int section = 0; section < list->numberOfSections(); ++section)
            rows += list->numberOfRowsInSection(section);
        return rows;
    }

    QPointer<AllStarViewController> screen;
};

// What the UI thread may be held for at once while the directory's largest reply is read, filed,
// shown and made into records, on a quiet machine.
constexpr int kUiBlockMs = 100;

} // namespace

// The directory at the reply's size limit, 115,380 stars in 15.9 MB: the body is read off the UI
// thread, by the one-pass reader or, where it gives up (a lone surrogate), by the client's own
// decoding with every record made there; the rows left after the first paint are made off it too.
// The UI thread is never held for long meanwhile, and every star is listed.
TEST_F(StarDirectoryReadingTest, AListAtTheSizeLimitLeavesTheUiThreadFree)
{
    constexpr int kStars = 115380;
    for (const bool loneSurrogate : { false, true }) {
        SCOPED_TRACE(loneSurrogate ? "a lone surrogate in one name" : "plain names");
        const QByteArray body = directoryBody(kStars, 15'900'000, loneSurrogate);
        ASSERT_LE(body.size(), HttpSessionManager::kDefaultMaxReplyBytes);
        ASSERT_GE(body.size(), 15'800'000);
        server.setReply(kList, replyOf(body));
        open();
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        // From the moment the whole reply is in: what the test server spent writing it on this
        // thread is not the directory's.
        std::optional<LongestBlock> block;
        QObject::connect(inFlight, &QNetworkReply::finished, [&] { block.emplace(); });
        ASSERT_TRUE(waitUntil([&] { return rowCount() == kStars && !screen->hasUnreadStars(); }, kHangMs)) << rowCount() << " rows";
        ASSERT_TRUE(block);
        // The thread's own time between two turns of its loop: what a loaded machine adds while the
        // thread waits for a core is not the directory's.
        const qint64 longest = block->longestMs();
        const qint64 longestCpu = block->longestCpuMs();
        EXPECT_LE(longestCpu, MachineLoad::scaled(kUiBlockMs)) << "the UI thread was held " << longestCpu << " ms of its own (" << longest << " ms)";
        block.reset();
        // Every star is under its heading, the one with the lone surrogate too.
        qsizetype listed = 0;
        for (const QList<StarModel>& group : screen->dataArr())
            listed += group.size();
        EXPECT_EQ(listed, kStars);
        EXPECT_EQ(screen->titleArr().first(), QStringLiteral("已关注"));
        EXPECT_EQ(screen->titleArr().last(), QStringLiteral("#"));
        frame->stack(0)->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }, kHangMs));
        server.clearRequests();
    }
}

// A directory of 1.5 MB over a link of 10 KB/s takes two and a half minutes on the clock and loads:
// a transfer that keeps moving is cut by no deadline.
TEST_F(StarDirectoryReadingTest, AListOverASlowLinkLoadsHoweverLongItTakes)
{
    ManualClock clock;
    constexpr int kStars = 6000;
    constexpr int kBytesASecond = 10 * 1024;
    const QByteArray body = directoryBody(kStars, 1'500'000, false);
    ScriptedReply slow = replyOf(body);
    slow.trickle = { kBytesASecond / 4, 1, false };
    server.setReply(kList, slow);
    const qint64 start = clock.now();
    open();
    QNetworkReply* inFlight = replyInFlight();
    ASSERT_NE(inFlight, nullptr);
    QPointer<QNetworkReply> watched(inFlight);
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    // The clock moves a second for every 10 KB that comes in.
    qint64 counted = 0;
    while (watched && !watched->isFinished()) {
        ASSERT_TRUE(waitUntil([&] { return !watched || watched->isFinished() || http->heldBytes(watched) > counted; }, kHangMs));
        if (!watched || watched->isFinished())
            break;
        const qint64 held = http->heldBytes(watched);
        clock.advance((held - counted) * 1000 / kBytesASecond);
        counted = held;
    }
    ASSERT_TRUE(waitUntil([&] { return rowCount() == kStars; }, kHangMs)) << rowCount() << " rows; " << frame->toastTexts().join(',').toStdString();
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("加载失败")));
    EXPECT_GE(clock.now() - start, 140000);
}
