// The room's barrage: the comment poll by running total on the clock, one poll chain whatever the
// switching, the feed that turns one queued comment a tick into a sprite, the descriptor and the
// comment sprite's own view and size.
#include "LiveRoomScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/room/LiveToolbar.h"
#include "live/room/MRImageTextSprite.h"
#include "platform/barrage/BarrageCanvas.h"
#include "platform/foundation/DelayedCalls.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QSet>

#include <cmath>

namespace {

const QString kComments = QStringLiteral("QueryLiveCommentList");

QJsonArray comments(int count, int first = 1)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        list.append(QJsonObject{ { "liveCommentId", id }, { "content", QStringLiteral("弹幕%1").arg(id) }, { "headImg", "" }, { "nickName", "小叶" },
            { "userId", "u2" }, { "createTime", "2016-05-01 20:15" } });
    }
    return list;
}

ScriptedReply serverError()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

class LiveBarrageTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        server.setReply(kComments, envelope(QJsonArray()));
    }
    // Opens a live room and waits for its first comment poll to be answered.
    void openPolling(const ScriptedReply& first)
    {
        server.enqueueReply(kComments, first);
        open(room(1));
        ASSERT_TRUE(waitForAnswered(kComments, 1));
    }
    QString startRow(int index) const { return server.requestsFor(kComments).value(index).params.value(QStringLiteral("startRow")); }
    int polls() const { return server.requestCount(kComments); }
    Button* barrageBtn() const { return screen->liveToolbar()->shareBtn(); }
    void toggle()
    {
        // The toolbar's button, as a tap sends it.
        tapThroughWindow(barrageBtn());
        ASSERT_TRUE(waitForIdleNetwork());
    }
    QStringList queued() const
    {
        QStringList texts;
        for (const BarrageModel& comment : screen->barrageAry())
            texts << comment.content;
        return texts;
    }
};

TEST_F(LiveBarrageTest, PollsByRunningTotalThreeSecondsAfterEachAnswer)
{
    openPolling(envelope(comments(100)));
    EXPECT_EQ(startRow(0), QStringLiteral("0"));
    const RecordedRequest first = server.requestsFor(kComments).value(0);
    EXPECT_EQ(first.params.value("pageSize"), QStringLiteral("100"));
    EXPECT_EQ(first.params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(screen->barragePage(), 100);
    EXPECT_TRUE(barrageBtn()->isSelected());

    advance(2999);
    EXPECT_EQ(polls(), 1);
    server.enqueueReply(kComments, envelope(QJsonArray()));
    advance(1);
    ASSERT_TRUE(waitForAnswered(kComments, 2));
    EXPECT_EQ(startRow(1), QStringLiteral("100"));

    // An empty answer keeps the total; an error reply still counts its rows and polls on.
    server.enqueueReply(kComments, envelope(comments(5, 500), 2, QStringLiteral("不行")));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 3));
    EXPECT_EQ(startRow(2), QStringLiteral("100"));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 4));
    EXPECT_EQ(startRow(3), QStringLiteral("105"));
    // The refused rows were not queued.
    EXPECT_FALSE(queued().contains(QStringLiteral("弹幕500")));
}

TEST_F(LiveBarrageTest, ATransportFailureEndsPollingUntilSwitchedOffAndOn)
{
    openPolling(envelope(comments(3)));
    server.enqueueReply(kComments, serverError());
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 2));
    advance(60000);
    EXPECT_EQ(polls(), 2);

    toggle();
    EXPECT_FALSE(barrageBtn()->isSelected());
    EXPECT_EQ(polls(), 2);
    toggle();
    EXPECT_TRUE(barrageBtn()->isSelected());
    ASSERT_TRUE(waitForAnswered(kComments, 3));
    EXPECT_EQ(startRow(2), QStringLiteral("3"));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 4));
    EXPECT_EQ(polls(), 4);
}

TEST_F(LiveBarrageTest, SwitchingOffEndsTheChainAndOnStartsExactlyOne)
{
    openPolling(envelope(comments(2)));
    // Off with a poll pending: it never comes.
    toggle();
    EXPECT_EQ(Dispatch::pendingCount(screen.data(), UserLiveDetailViewController::barragePollOperation()), 0);
    EXPECT_EQ(screen->barrageTimer(), nullptr);
    EXPECT_FALSE(screen->barrageRenderer()->isRunning());
    advance(10000);
    EXPECT_EQ(polls(), 1);

    // Off with a poll in flight: its late answer queues, counts and schedules nothing.
    ScriptedReply late = envelope(comments(4, 10));
    late.delayMs = 200;
    server.enqueueReply(kComments, late);
    tapThroughWindow(barrageBtn());
    ASSERT_TRUE(server.waitForRequests(kComments, 2));
    EXPECT_EQ(startRow(1), QStringLiteral("2"));
    tapThroughWindow(barrageBtn());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(screen->barrageAry().isEmpty() || !queued().contains(QStringLiteral("弹幕10")));
    EXPECT_EQ(screen->barragePage(), 2);
    advance(10000);
    EXPECT_EQ(polls(), 2);

    // On again: one poll at once, one chain after it.
    toggle();
    ASSERT_TRUE(waitForAnswered(kComments, 3));
    EXPECT_EQ(startRow(2), QStringLiteral("2"));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 4));
    advance(3000);
    ASSERT_TRUE(waitForAnswered(kComments, 5));
    EXPECT_EQ(polls(), 5);
}

TEST_F(LiveBarrageTest, TheFeedTurnsOneQueuedCommentATickIntoASprite)
{
    openPolling(envelope(comments(3)));
    EXPECT_EQ(queued(), (QStringList{ "弹幕1", "弹幕2", "弹幕3" }));
    BarrageCanvas* canvas = screen->barrageRenderer();
    EXPECT_EQ(canvas->spriteCount(), 0);
    advance(499);
    EXPECT_EQ(canvas->spriteCount(), 0);
    advance(1);
    EXPECT_EQ(canvas->spriteCount(), 1);
    EXPECT_EQ(queued(), (QStringList{ "弹幕2", "弹幕3" }));
    advance(1000);
    EXPECT_EQ(canvas->spriteCount(), 3);
    EXPECT_TRUE(queued().isEmpty());
    // An empty queue: the tick does nothing.
    screen->autoSendBarrage();
    EXPECT_EQ(canvas->spriteCount(), 3);

    // Leaving the room switches the overlay off: no timer keeps it.
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([this] { return !screen || screen->barrageTimer() == nullptr; }));
}

TEST_F(LiveBarrageTest, MoreThanFiftySpritesHoldTheQueueBack)
{
    openPolling(envelope(comments(2)));
    toggle(); // off: the test feeds by hand
    toggle();
    BarrageCanvas* canvas = screen->barrageRenderer();
    SpriteDescriptor filler;
    filler.kind = QLatin1String(TextSprite::kKind);
    filler.text = QStringLiteral("x");
    filler.trackCount = 60;
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(canvas->placeAt(filler, i, 0));
    ASSERT_EQ(canvas->spriteCount(), 51);
    const qsizetype before = screen->barrageAry().size();
    screen->autoSendBarrage();
    EXPECT_EQ(canvas->spriteCount(), 51);
    EXPECT_EQ(screen->barrageAry().size(), before);

    canvas->stop();
    canvas->start();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(canvas->placeAt(filler, i, 0));
    screen->autoSendBarrage();
    EXPECT_EQ(canvas->spriteCount(), 51);
    EXPECT_EQ(screen->barrageAry().size(), before - 1);
}

TEST_F(LiveBarrageTest, TheDescriptorTakesTheQueueHead)
{
    QJsonArray answer = comments(150, 2);
    answer.prepend(QJsonObject{ { "content", "<b>加油</b>" }, { "headImg", "http://127.0.0.1:1/h.png" } });
    openPolling(envelope(answer));
    toggle(); // off: the feed stays out of the way
    screen->liveTabView()->setHeight(500);
    const SpriteDescriptor descriptor = screen->textSpriteDescriptorWithDirection(1);
    EXPECT_EQ(descriptor.kind, QStringLiteral("MRImageTextSprite"));
    EXPECT_EQ(descriptor.trackCount, 12);
    EXPECT_EQ(descriptor.text, QStringLiteral("<b>加油</b>"));
    EXPECT_FLOAT_EQ(descriptor.speed, 80.0f);
    EXPECT_EQ(descriptor.imageAddress, QStringLiteral("http://127.0.0.1:1/h.png"));
    EXPECT_EQ(descriptor.direction, SpriteDirection::RightToLeft);
    EXPECT_EQ(queued().value(0), QStringLiteral("弹幕2"));

    // Each colour channel is one of 0/255 ... 254/255, opaque; the colours vary.
    QSet<QRgb> colours;
    while (!screen->barrageAry().isEmpty()) {
        const QColor colour = screen->textSpriteDescriptorWithDirection(1).backgroundColor;
        EXPECT_EQ(colour.alpha(), 255);
        for (int channel : { colour.red(), colour.green(), colour.blue() })
            EXPECT_LE(channel, 254);
        colours.insert(colour.rgb());
    }
    EXPECT_GT(colours.size(), 100);
}

TEST_F(LiveBarrageTest, TheCommentSpriteIsAPillAsLongAsItsText)
{
    MRImageTextSprite::registerKind();
    for (const QString& text : { QStringLiteral("好"), QStringLiteral("<i>今晚的发布会太精彩了</i>") }) {
        MRImageTextSprite sprite;
        SpriteDescriptor descriptor;
        descriptor.kind = QLatin1String(MRImageTextSprite::kKind);
        descriptor.text = text;
        descriptor.backgroundColor = QColor(10, 20, 30);
        sprite.configure(descriptor);
        sprite.prepare();
        ASSERT_NE(sprite.contentLab(), nullptr);
        const double w = TextMetrics::sizeInBox(text, 15, QSizeF(1.0e6, 27)).width();
        EXPECT_DOUBLE_EQ(sprite.size().width(), 13.5 + w + 30);
        EXPECT_DOUBLE_EQ(sprite.size().height(), 27);
        EXPECT_EQ(sprite.contentLab()->text(), text);
        EXPECT_EQ(sprite.contentLab()->backgroundColor(), QColor(10, 20, 30));
        EXPECT_EQ(sprite.contentLab()->frame(), QRectF(13.5, 0, w + 30, 27));
        EXPECT_EQ(sprite.headImgView()->frame(), QRectF(0, 0, 27, 27));
        EXPECT_DOUBLE_EQ(sprite.view()->cornerRadius(), 13.5);
        EXPECT_TRUE(sprite.view()->clipsToBounds());
        // The head lies over the label's left end.
        const QObjectList children = sprite.view()->children();
        EXPECT_LT(children.indexOf(sprite.contentLab()), children.indexOf(sprite.headImgView()));
    }
}

// Any viewer can post a comment of thousands of characters: its pill stays within the screen's
// width (the text elided), so that every viewer's app draws a small picture and the pill leaves its
// track within seconds. However long the comment, the pill shows its beginning.
TEST_F(LiveBarrageTest, ACommentWiderThanTheScreenIsElidedToIt)
{
    MRImageTextSprite::registerKind();
    const double bound = Screen::width();
    const QString longWithDistinctEnds = QStringLiteral("开头") + QString(600, QChar(u'中')) + QStringLiteral("结尾");
    for (const QString& text : { QString(12000, QChar(u'长')), QStringLiteral("今晚").repeated(40), longWithDistinctEnds }) {
        MRImageTextSprite sprite;
        SpriteDescriptor descriptor;
        descriptor.kind = QLatin1String(MRImageTextSprite::kKind);
        descriptor.text = text;
        sprite.configure(descriptor);
        sprite.prepare();
        EXPECT_DOUBLE_EQ(sprite.size().width(), bound) << text.size();
        EXPECT_EQ(sprite.contentLab()->frame(), QRectF(13.5, 0, bound - 13.5, 27));
        EXPECT_TRUE(sprite.contentLab()->isTruncatingText());
        EXPECT_TRUE(sprite.contentLab()->truncatedLastLine().endsWith(QStringLiteral("…")));
        EXPECT_TRUE(sprite.contentLab()->truncatedLastLine().startsWith(text.left(2)));
        sprite.renderPicture(1);
        EXPECT_LE(sprite.picture().width(), int(std::ceil(bound)));
    }
}

} // namespace
