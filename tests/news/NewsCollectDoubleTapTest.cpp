// The news detail's collect under quick and answered double taps, checked against the server's
// state (its count of collect requests taken).
#include "NewsScreen.h"

#include "core/comments/EditToolbar.h"
#include "news/detail/NewsDetailView.h"
#include "news/detail/NewsDetailViewController.h"
#include "platform/ui/widgets/Button.h"
#include "support/DoubleTap.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QPointer>

namespace {

// Name of the detail request. It is answered with a record whose isCollect is "0", so the button
// starts unselected.
const QString kDetail = QStringLiteral("QueryNewsDetail");
const QString kCollect = QStringLiteral("AddOrCancelCollect");

class NewsCollectDoubleTapTest : public NewsScreen, public testing::WithParamInterface<DoubleTapRow>
{
};

TEST_P(NewsCollectDoubleTapTest, TheCollectEndsAsTheServerHoldsIt)
{
    // Collecting is tested as a logged-in user.
    logIn();
    server.setEnvelope(kDetail, 0,
        QJsonObject{
            { "newsInfoId", "n1" }, { "title", "标题" }, { "linkUrl", "" }, { "isCollect", "0" }, { "shareUrl", "http://share.example/n1" } });
    // The screen's other requests are answered with empty lists, so the wait for idle network can
    // finish.
    server.setEnvelope(QStringLiteral("QueryAcessStarInfos"), 0, QJsonArray());
    server.setEnvelope(QStringLiteral("QueryUserQueByActId"), 0, QJsonArray());
    QPointer<NewsDetailViewController> screen = new NewsDetailViewController;
    screen->setNewsID(QStringLiteral("n1"));
    push(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->detailModel().has_value() && screen->newsDetailView(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    Button* collect = screen->newsDetailView()->editToolbar()->attentionBtn();
    ASSERT_FALSE(collect->isSelected());

    // Every collect request gets this same successful reply.
    server.setReply(kCollect, envelope(QJsonValue(), 0, 300));
    // Returns how many collect requests the server took. Quick taps may be merged into one
    // request; answered taps send one request each.
    const int taken = doubleTap(server, [] { return waitForIdleNetwork(); }, collect, kCollect, GetParam().quick);
    ASSERT_GE(taken, 1);
    if (!GetParam().quick) {
        EXPECT_EQ(taken, 2);
    }
    // Each collect request toggles the state, so an odd count ends collected. One request gives
    // "1"; two go back to "0".
    const bool collected = taken % 2 == 1;
    EXPECT_EQ(screen->detailModel()->isCollect, collected ? "1" : "0");
    EXPECT_EQ(collect->isSelected(), collected);
}

INSTANTIATE_TEST_SUITE_P(Taps, NewsCollectDoubleTapTest, testing::ValuesIn(kDoubleTaps), RowNamed());

} // namespace
