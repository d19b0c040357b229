// The trail detail's performer strip when the session expires on its reply.
#include "TraceDetailScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/network/ApiEvents.h"
#include "core/network/NetworkManager.h"
#include "platform/ui/widgets/Label.h"
#include "support/WaitUntil.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"

#include <QEvent>

#include <gtest/gtest.h>

namespace {

// Notes whether the watched view was ever shown.
class ShowWatcher : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::Show)
            shown = true;
        return false;
    }
    bool shown = false;
};

class TraceDetailExpiryTest : public TraceDetailScreen
{
};

} // namespace

TEST_F(TraceDetailExpiryTest, AnExpiredSessionOnThePerformersShowsNoPlaceholderAndOnlyTheClientSpeaks)
{
    scriptEverySection();
    const QString performers = QStringLiteral("QueryAcessStarInfos");
    server.enqueueReply(performers, envelope(QJsonValue(), 1, 300, QStringLiteral("登录已过期")));
    push();
    ASSERT_TRUE(server.waitForRequests(performers, 1));
    ASSERT_NE(view(), nullptr);
    Label* none = view()->noPerformerLab();
    ASSERT_TRUE(none->isHidden());
    ShowWatcher watcher;
    none->installEventFilter(&watcher);

    bool expired = false;
    QObject probe;
    QObject::connect(NetworkManager::events(), &ApiEvents::sessionExpired, &probe, [&] { expired = true; });
    ASSERT_TRUE(waitUntil([&] { return expired; }));
    // The session ended: the client's word is the only one, and the screen goes with the session.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(QStringLiteral("请重新登录")); }));
    // No "暂无相关数据": the performers were not found missing, they were never answered.
    EXPECT_FALSE(watcher.shown);
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("网络不太稳定哟~")));
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("登录已过期")));
}

TEST_F(TraceDetailExpiryTest, AnExpiredDetailOfAnEndedSessionEndsTheSpinnerAndShowsNoNoNetworkView)
{
    scriptEverySection();
    server.enqueueReply(QStringLiteral("QueryStarTrailDetail"), envelope(QJsonValue(), 1, 500, QStringLiteral("登录已过期")));
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailDetail"), 1));
    // The detail was asked for under the first session; the next user logs in before it lands.
    logIn(QStringLiteral("S-B"), QStringLiteral("uB"));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(waitForHudGone());
    EXPECT_TRUE(!screen->noNetView() || screen->noNetView()->isHidden());
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryAcessStarInfos")), 0);
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("登录已过期")));
    EXPECT_EQ(frame->presentedLoginStack(), nullptr);
}
