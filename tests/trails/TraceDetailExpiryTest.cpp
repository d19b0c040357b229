// The trail detail's performer strip when the session expires on its reply.
#include "TraceDetailScreen.h"

#include "core/network/ApiEvents.h"
#include "core/network/NetworkManager.h"
#include "platform/ui/widgets/Label.h"
#include "support/WaitUntil.h"
#include "trails/detail/TraceDetailView.h"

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

TEST_F(TraceDetailExpiryTest, AnExpiredSessionOnThePerformersEndsTheStripAsAFailedLoadDoes)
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
    // What a strip whose load failed shows: "暂无相关数据", before the screen goes with the session.
    EXPECT_TRUE(watcher.shown);
}
