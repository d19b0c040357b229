// The barrage canvas on manual time: where sprites fly, when they enter, wait and leave, and
// what the canvas takes and drops.
#include "BarrageFixture.h"

#include "platform/ui/widgets/Button.h"

#include <cmath>
#include <limits>

namespace {

// The canvas must be started before it accepts descriptors, so the fixture starts it before each
// test.
class BarrageCanvasTest : public BarrageFixture
{
protected:
    void SetUp() override { canvas.start(); }
};

// The default block is 100×20, moves at 80 px/s and enters at x = 375, the canvas width. After 1
// s, x = 375 − 80 = 295; after 2.5 s in all, x = 375 − 200 = 175.
TEST_F(BarrageCanvasTest, ASpriteWalksFromTheRightEdgeAtItsSpeedAndIsGoneOnceFullyOut)
{
    canvas.receive(descriptorOf(BlockSprite::kKind));
    ASSERT_NE(only(), nullptr);
    EXPECT_EQ(only()->frame(), QRectF(375, 0, 100, 20)) << "enters at the right edge";
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(only()->frame().x(), 295);
    clock.advance(1500);
    EXPECT_DOUBLE_EQ(only()->frame().x(), 175);
    EXPECT_EQ(canvas.spriteCount(), 1);
    // Fully out after (375 + 100) / 80 = 5.9375 seconds.
    clock.advance(5937 - 2500);
    // At 5.937 s the right edge is at 475 − 80·5.937 = 0.04, still in by a hair, so the sprite
    // stays; one more millisecond takes it out and it is removed.
    EXPECT_EQ(canvas.spriteCount(), 1);
    EXPECT_LT(only()->frame().right(), 0.1);
    clock.advance(1);
    EXPECT_EQ(canvas.spriteCount(), 0);
    EXPECT_TRUE(canvas.sprites().isEmpty());
}

TEST_F(BarrageCanvasTest, ASpriteFromTheLeftEdgeWalksRightwards)
{
    // A left-to-right sprite starts at −width, x = −100; after 2.5 s at 80 px/s, x = −100 + 200 =
    // 100.
    canvas.receive(descriptorOf(BlockSprite::kKind, 1, 80, SpriteDirection::LeftToRight));
    ASSERT_NE(only(), nullptr);
    EXPECT_DOUBLE_EQ(only()->frame().x(), -100);
    clock.advance(2500);
    EXPECT_DOUBLE_EQ(only()->frame().x(), 100);
    clock.advance(5937 - 2500);
    EXPECT_EQ(canvas.spriteCount(), 1);
    clock.advance(1);
    EXPECT_EQ(canvas.spriteCount(), 0);
}

// Margins are read as top, left, bottom, right. In the second case the canvas is 300 − 10 − 20 =
// 270 high and 375 − 20 − 30 = 325 wide, so three tracks start at 0, 90 and 180. A track count of
// zero or less counts as one, and margins larger than the area leave zero height, so every top is
// 0.
TEST_F(BarrageCanvasTest, TracksDivideTheCanvasHeightLessTheMargins)
{
    const struct
    {
        const char* name;
        qreal areaHeight;
        EdgeInsets margin;
        int tracks;
        QRectF canvasFrame;
        QList<qreal> tops; // of as many sprites as there are tracks, received together
    } cases[] = {
        { "the room's margins, 12 tracks", 600, { 51, 0, 49, 0 }, 12, { 0, 51, 375, 500 },
            { 0, 500.0 / 12, 1000.0 / 12, 125, 2000.0 / 12, 2500.0 / 12, 250, 3500.0 / 12, 4000.0 / 12, 375, 5000.0 / 12, 5500.0 / 12 } },
        { "side margins, 3 tracks", 300, { 10, 20, 20, 30 }, 3, { 20, 10, 325, 270 }, { 0, 90, 180 } },
        { "one track", 300, {}, 1, { 0, 0, 375, 300 }, { 0 } },
        { "a count of 0 is one track", 300, {}, 0, { 0, 0, 375, 300 }, { 0 } },
        { "a negative count is one track", 300, {}, -2, { 0, 0, 375, 300 }, { 0 } },
        { "margins beyond the height leave no height", 100, { 80, 0, 60, 0 }, 4, { 0, 80, 375, 0 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // Restarting empties the canvas, so sprites from the last case hold no tracks.
        canvas.stop();
        canvas.start();
        area->setHeight(c.areaHeight);
        canvas.setCanvasMargin(c.margin);
        EXPECT_EQ(canvas.view()->frame(), c.canvasFrame) << c.name;
        // max() matches the single track used for counts of zero or less.
        for (int i = 0; i < std::max(c.tracks, 1); ++i)
            canvas.receive(descriptorOf(BlockSprite::kKind, c.tracks));
        const QList<qreal> shown = tops();
        ASSERT_EQ(shown.size(), c.tops.size()) << c.name;
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_DOUBLE_EQ(shown[i], c.tops[i]) << c.name << ", sprite " << i;
        // One more than the tracks hold waits.
        canvas.receive(descriptorOf(BlockSprite::kKind, c.tracks));
        EXPECT_EQ(canvas.waitingCount(), 1) << c.name;
    }
}

TEST_F(BarrageCanvasTest, TheCanvasFollowsTheSizeOfItsArea)
{
    canvas.setCanvasMargin({ 51, 0, 49, 0 });
    area->setFrame(QRectF(0, 0, 320, 400));
    EXPECT_EQ(canvas.view()->frame(), QRectF(0, 51, 320, 300));
}

TEST_F(BarrageCanvasTest, ASpriteWaitsForTheFirstTrackToFreeAndCounts)
{
    // Two tracks; the third sprite waits until the first one has come in with the gap behind
    // it: (100 + 10) / 80 = 1.375 seconds.
    for (int i = 0; i < 3; ++i)
        canvas.receive(descriptorOf(BlockSprite::kKind, 2));
    EXPECT_EQ(canvas.spriteCount(), 3);
    EXPECT_EQ(canvas.waitingCount(), 1);
    // Two tracks split the canvas height, 300 apart, so the first two sprites fly at once and the
    // third waits.
    EXPECT_EQ(tops(), (QList<qreal>{ 0, 300 }));

    // At 1374 ms track 0 is still busy; at 1375 ms the waiting sprite takes it.
    clock.advance(1374);
    EXPECT_EQ(canvas.waitingCount(), 1);
    clock.advance(1);
    EXPECT_EQ(canvas.waitingCount(), 0);
    const QList<FlyingSprite*> flying = canvas.sprites();
    ASSERT_EQ(flying.size(), 3);
    EXPECT_EQ(flying[2]->track(), 0);
    EXPECT_EQ(flying[2]->frame(), QRectF(375, 0, 100, 20)) << "enters at the edge at the moment the track freed";
}

// The second sprite, at 0.5 s, finds track 0 busy and takes track 1. At 1.5 s track 0 is free
// again, so the third takes it over the still-free track 2, entering at the edge.
TEST_F(BarrageCanvasTest, AFreeTrackIsTakenAtOnceTopmostFirst)
{
    canvas.receive(descriptorOf(BlockSprite::kKind, 3));
    clock.advance(500);
    canvas.receive(descriptorOf(BlockSprite::kKind, 3));
    clock.advance(1000); // the first track is free again at 1.375 s
    canvas.receive(descriptorOf(BlockSprite::kKind, 3));
    const QList<FlyingSprite*> flying = canvas.sprites();
    ASSERT_EQ(flying.size(), 3);
    EXPECT_EQ(flying[1]->track(), 1);
    EXPECT_EQ(flying[2]->track(), 0);
    EXPECT_DOUBLE_EQ(flying[2]->frame().x(), 375);
}

// With one track only the first sprite flies, yet spriteCount includes the two waiting ones of
// other kinds.
TEST_F(BarrageCanvasTest, TheCountTakesInEveryKindAndTheWaitingOnes)
{
    canvas.receive(descriptorOf(BlockSprite::kKind));
    canvas.receive(descriptorOf(TextSprite::kKind));
    canvas.receive(descriptorOf(HeadSprite::kKind));
    EXPECT_EQ(canvas.spriteCount(), 3);
    EXPECT_EQ(canvas.waitingCount(), 2);
    EXPECT_EQ(canvas.sprites().size(), 1);
}

// Stopping drops flying and waiting sprites and stops the clock; a descriptor received while
// stopped is dropped, and after a restart nothing from before reappears.
TEST_F(BarrageCanvasTest, StopClearsTheCanvasAndAStartBeginsEmpty)
{
    for (int i = 0; i < 3; ++i)
        canvas.receive(descriptorOf(BlockSprite::kKind));
    ASSERT_EQ(canvas.spriteCount(), 3);
    canvas.stop();
    EXPECT_EQ(canvas.spriteCount(), 0);
    EXPECT_FALSE(canvas.isClockRunning());

    canvas.receive(descriptorOf(BlockSprite::kKind));
    EXPECT_EQ(canvas.spriteCount(), 0) << "dropped while stopped";

    clock.advance(2000);
    canvas.start();
    EXPECT_EQ(canvas.spriteCount(), 0);
    canvas.receive(descriptorOf(BlockSprite::kKind));
    ASSERT_NE(only(), nullptr);
    EXPECT_DOUBLE_EQ(only()->frame().x(), 375) << "nothing left waiting from before";
}

// An unknown kind is dropped, and so is any speed that is zero, negative, NaN or infinite; none of
// them starts the clock.
TEST_F(BarrageCanvasTest, DescriptorsTheCanvasCannotShowAreDropped)
{
    SpriteDescriptor unknown = descriptorOf(BlockSprite::kKind);
    unknown.kind = QStringLiteral("NoSuchSprite");
    const struct
    {
        const char* name;
        SpriteDescriptor descriptor;
    } cases[] = {
        { "unknown kind", unknown },
        { "no speed", descriptorOf(TextSprite::kKind, 1, 0) },
        { "negative speed", descriptorOf(TextSprite::kKind, 1, -80) },
        { "speed not a number", descriptorOf(TextSprite::kKind, 1, std::numeric_limits<float>::quiet_NaN()) },
        { "infinite speed", descriptorOf(TextSprite::kKind, 1, std::numeric_limits<float>::infinity()) },
    };
    for (const auto& c : cases) {
        canvas.receive(c.descriptor);
        EXPECT_EQ(canvas.spriteCount(), 0) << c.name;
    }
    EXPECT_FALSE(canvas.isClockRunning());
}

TEST(BarrageCanvasStartTest, ADescriptorBeforeStartIsDropped)
{
    ManualClock clock;
    BarrageCanvas canvas;
    canvas.receive(descriptorOf(TextSprite::kKind));
    EXPECT_EQ(canvas.spriteCount(), 0);
    EXPECT_FALSE(canvas.isClockRunning());
}

TEST_F(BarrageCanvasTest, TheClockRunsWhileSpritesExistAndStopsWithTheLast)
{
    EXPECT_FALSE(canvas.isClockRunning());
    canvas.receive(descriptorOf(BlockSprite::kKind));
    canvas.receive(descriptorOf(BlockSprite::kKind));
    EXPECT_TRUE(canvas.isClockRunning());
    // The second enters at 1.375 s and is out 5.9375 s later, at 7.3125 s.
    clock.advance(7312);
    EXPECT_TRUE(canvas.isClockRunning());
    // One millisecond past the exit plus one frame interval: by then the last sprite is gone and
    // the clock has stopped.
    clock.advance(1 + Clock::kFrameMs);
    EXPECT_FALSE(canvas.isClockRunning());
    EXPECT_EQ(canvas.spriteCount(), 0);
}

// The canvas lets taps through to views beneath it, even where a sprite is. The button spans y
// 40–140 and overlaps the canvas, whose top is at 51.
TEST_F(BarrageCanvasTest, ATapOnTheCanvasReachesTheViewBeneath)
{
    canvas.setCanvasMargin({ 51, 0, 49, 0 });
    auto* beneath = new Button(QRectF(0, 40, 375, 100));
    area->insertSubviewBelow(beneath, canvas.view());
    int taps = 0;
    QObject::connect(beneath, &Button::touchUpInside, [&] { ++taps; });
    canvas.receive(descriptorOf(TextSprite::kKind));
    clock.advance(2000);
    ASSERT_NE(only(), nullptr);
    // Right on the sprite.
    const QPointF onSprite = only()->frame().center() + canvas.view()->origin();
    ASSERT_TRUE(QRectF(0, 40, 375, 100).contains(onSprite));
    screen.tap(onSprite);
    EXPECT_EQ(taps, 1);
}

TEST_F(BarrageCanvasTest, TextIsShownAsTyped)
{
    SpriteDescriptor marked = descriptorOf(TextSprite::kKind, 2);
    marked.text = QStringLiteral("<b>x</b>");
    SpriteDescriptor plain = marked;
    plain.text = QStringLiteral("x");
    canvas.receive(marked);
    canvas.receive(plain);
    const QList<FlyingSprite*> flying = canvas.sprites();
    ASSERT_EQ(flying.size(), 2);
    // "<b>x</b>" is eight characters against one, so it is far wider when the tags are drawn as
    // text rather than applied as bold.
    EXPECT_GT(flying[0]->size().width(), 5 * flying[1]->size().width()) << "the tags are text, not markup";
}

} // namespace
