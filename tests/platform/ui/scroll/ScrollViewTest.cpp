/*
 * Tests ScrollView's mouse-driven scrolling against a 5000-point-tall view on a test screen, with
 * animation time scaled by kFastTime and time moved on by a ManualClock. RecordingDelegate logs
 * each delegate callback by name and keeps the velocity and target passed to the will-end-dragging
 * call; through snap, a test can also rewrite that target. The ScrollTestSupport helpers feed
 * mouse events in, and waitUntilResting runs time until the motion stops. Each test then checks
 * offsets, the dragging and decelerating flags, and the order of the recorded events. Paging,
 * rubber-banding, indicators, the wheel, animated offsets, nested views, buttons inside the
 * content and the content-size signal each get their own test.
 */
#include "ScrollTestSupport.h"

#include "platform/ui/scroll/ScrollIndicator.h"
#include "platform/ui/scroll/ScrollView.h"
#include "support/ManualClock.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace ScrollTestSupport;

namespace {

// Records every callback as a string in events, so tests can compare the whole sequence at once;
// the dragging-end entry carries whether deceleration follows.
class RecordingDelegate : public ScrollViewDelegate
{
public:
    QStringList events;
    QPointF velocity;
    QPointF proposedTarget;
    // When set, it is called with the live target pointer after proposedTarget has been copied, so
    // proposedTarget keeps the value the view proposed and snap decides where the content actually
    // comes to rest.
    std::function<void(QPointF*)> snap;

    void scrollViewWillBeginDragging(ScrollView*) override { events << "willBeginDragging"; }
    void scrollViewWillEndDragging(ScrollView*, const QPointF& v, QPointF* target) override
    {
        events << "willEndDragging";
        velocity = v;
        proposedTarget = *target;
        if (snap)
            snap(target);
    }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override { events << (decelerate ? "didEndDragging(decelerate)" : "didEndDragging"); }
    void scrollViewWillBeginDecelerating(ScrollView*) override { events << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(ScrollView*) override { events << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ScrollView*) override { events << "didEndScrollingAnimation"; }
};

class ScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = makeScreen();
        // Parented to screen, so the view is destroyed with it when the fixture's unique_ptr goes.
        scroll = new ScrollView(QRectF(0, 0, kScreenWidth, kScreenHeight), screen.get());
        // The content is as wide as the view, so only vertical scrolling is possible and the
        // largest offset is 5000 minus kScreenHeight.
        scroll->setContentSize(QSizeF(kScreenWidth, 5000));
        scroll->setAnimationTimeScale(kFastTime);
        scroll->setDelegate(&delegate);
        scroll->show();
    }

    ManualClock clock;
    std::unique_ptr<QWidget> screen;
    ScrollView* scroll = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, DragFollowsTheMouseOneToOneAndAFlingDecelerates)
{
    auto* child = new View(QRectF(10, 400, 50, 50));
    scroll->addSubview(child);

    // dragAndHold keeps the button down at the end, so the view is still dragging when checked;
    // the 300-point move up gives an offset of exactly 300, one to one.
    dragAndHold(scroll, QPoint(187, 600), QPoint(187, 300));
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 300));
    // One widget moves; the subviews keep their place in the content.
    EXPECT_EQ(scroll->contentView()->geometry().topLeft(), QPoint(0, -300));
    EXPECT_EQ(child->geometry().topLeft(), QPoint(10, 400));

    // A quick drag let go while moving leaves velocity behind, so deceleration starts.
    release(scroll, QPoint(187, 300));
    EXPECT_TRUE(scroll->isDecelerating());
    // ASSERT because the checks below need the motion to have ended; waitUntilResting fails if it
    // never does.
    ASSERT_TRUE(waitUntilResting(scroll));

    // Positive y because the offset grew as the finger moved up.
    EXPECT_GT(delegate.velocity.y(), 1.0); // points per millisecond, the way the content went
    EXPECT_EQ(delegate.velocity.x(), 0);
    // The fling carries the content on, and it comes to rest where the delegate was told.
    EXPECT_GT(delegate.proposedTarget.y(), 600);
    EXPECT_NEAR(scroll->contentOffset().y(), delegate.proposedTarget.y(), 0.5);
    // The full order: drag begin, the target query, drag end with decelerate, then the
    // deceleration pair.
    EXPECT_EQ(delegate.events,
        QStringList({ "willBeginDragging", "willEndDragging", "didEndDragging(decelerate)", "willBeginDecelerating", "didEndDecelerating" }));
}

TEST_F(ScrollViewTest, ReleaseAfterRestingDoesNotDecelerate)
{
    // This is the slow form of drag that the paging cases use to let go at rest, so the 200-point
    // move stays at 200 and no velocity is left.
    drag(scroll, QPoint(187, 600), QPoint(187, 400), 10, 16, 300);

    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 200));
    // A release at rest reports zero velocity, and neither deceleration callback follows.
    EXPECT_EQ(delegate.velocity, QPointF());
    EXPECT_EQ(delegate.events, QStringList({ "willBeginDragging", "willEndDragging", "didEndDragging" }));
}

TEST_F(ScrollViewTest, TouchCatchesMovingContent)
{
    // The default drag is quick enough to leave the content decelerating.
    drag(scroll, QPoint(187, 600), QPoint(187, 300));
    ASSERT_TRUE(scroll->isDecelerating());
    // A press during deceleration stops the motion where it is; advancing the clock 200 ms then
    // shows that the offset stays put.
    press(scroll, QPoint(100, 100));
    const QPointF caught = scroll->contentOffset();
    EXPECT_FALSE(scroll->isDecelerating());
    clock.advance(200);
    EXPECT_EQ(scroll->contentOffset(), caught);
    release(scroll, QPoint(100, 100));
}

// One paging scenario; dx is the horizontal finger move in points, negative toward the next page.
struct PagingCase
{
    const char* name;
    int startPage;
    int dx;
    bool flick; // quick and let go at speed, else slow and let go at rest
    int expectedPage;
};

class ScrollViewPagingTest : public ScrollViewTest, public ::testing::WithParamInterface<PagingCase>
{
};

// Four pages side by side, each kScreenWidth wide, with paging on, so every resting offset must be
// a whole page.
TEST_P(ScrollViewPagingTest, PagingComesToRestOnPages)
{
    const PagingCase& c = GetParam();
    scroll->setContentSize(QSizeF(4 * kScreenWidth, kScreenHeight));
    scroll->setPagingEnabled(true);
    scroll->setContentOffset(QPointF(c.startPage * kScreenWidth, 0));
    // Leftward drags start at x 300 and rightward ones at x 60, so a -250 drag runs from 300 to
    // 50.
    const QPoint from(c.dx < 0 ? 300 : 60, 300);
    // The flick form uses fewer, shorter steps and lets go at once; the other form lets go at
    // rest.
    if (c.flick)
        drag(scroll, from, from + QPoint(c.dx, 0), 5, 10, 10);
    else
        drag(scroll, from, from + QPoint(c.dx, 0), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(scroll));
    EXPECT_EQ(scroll->contentOffset(), QPointF(c.expectedPage * kScreenWidth, 0));
}

// Short slow drags go back, half-way drags and any flick turn one page, a long flick still turns
// only one, and the last of the four pages cannot go further.
INSTANTIATE_TEST_SUITE_P(Drags, ScrollViewPagingTest,
    ::testing::Values(PagingCase{ "ShortSlowDragGoesBack", 0, -100, false, 0 }, PagingCase{ "PastHalfWayTurnsThePage", 0, -250, false, 1 },
        PagingCase{ "ShortFlickTurnsThePage", 0, -80, true, 1 }, PagingCase{ "FlickBackTurnsBack", 2, 80, true, 1 },
        PagingCase{ "LongFlickTurnsOnePageOnly", 1, -340, true, 2 }, PagingCase{ "LastPageStays", 3, -200, true, 3 }),
    [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, DelegateChoosesWhereTheContentRests)
{
    // Rounds the proposed target to the nearest hundred and adds 50, for example 1234 becomes
    // 1250.
    delegate.snap = [](QPointF* target) { target->setY(std::round(target->y() / 100) * 100 + 50); };
    drag(scroll, QPoint(187, 600), QPoint(187, 350));
    ASSERT_TRUE(waitUntilResting(scroll));

    // The same rounding applied to the recorded proposal gives the offset the content must end at.
    const double snapped = std::round(delegate.proposedTarget.y() / 100) * 100 + 50;
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, snapped));
    EXPECT_EQ(delegate.events.last(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, PulledBeyondTheEdgeItStretchesAndSpringsBack)
{
    // Under a 64-point bar the content rests at -64.
    scroll->setContentInset(QMarginsF(0, 64, 0, 0));
    // With a 64-point top inset the lowest offset is -64, not 0.
    scroll->setContentOffset(QPointF(0, -64));
    // A slow pull downward from that resting point springs back to -64 again.
    drag(scroll, QPoint(187, 100), QPoint(187, 300), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(scroll));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, -64));
    scroll->setContentInset(QMarginsF());
    scroll->setContentOffset(QPointF(0, 0));

    // A 300-point pull past the top edge at offset 0.
    dragAndHold(scroll, QPoint(187, 100), QPoint(187, 400));
    const double pulled = scroll->contentOffset().y();
    // The rubber band: beyond the edge the content follows less than the mouse.
    EXPECT_LT(pulled, -50);
    EXPECT_GT(pulled, -300);
    // Let go after holding still, so only the spring-back moves the content.
    release(scroll, QPoint(187, 400), 300);
    EXPECT_TRUE(scroll->isDecelerating());
    ASSERT_TRUE(waitUntilResting(scroll));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));

    // A fling into the far end overshoots and settles on the end.
    scroll->setContentOffset(QPointF(0, 4000));
    drag(scroll, QPoint(187, 600), QPoint(187, 200), 5, 10, 10);
    ASSERT_TRUE(waitUntilResting(scroll));
    EXPECT_EQ(scroll->contentOffset(), scroll->maximumContentOffset());
}

TEST_F(ScrollViewTest, WithoutBouncesTheContentStopsAtTheEdge)
{
    // With bounces off, a pull past the top edge is clamped, so the offset stays at 0.
    scroll->setBounces(false);
    dragAndHold(scroll, QPoint(187, 100), QPoint(187, 400));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    release(scroll, QPoint(187, 400));
}

TEST_F(ScrollViewTest, IndicatorShowsWhileTheContentMovesAndFadesAfter)
{
    // The bars are made when they first show: none shows before the content moves.
    const auto verticalIndicator = [this]() -> ScrollIndicator* {
        for (ScrollIndicator* candidate : scroll->findChildren<ScrollIndicator*>(Qt::FindDirectChildrenOnly))
            if (candidate->orientation() == Qt::Vertical)
                return candidate;
        return nullptr;
    };
    // With no indicators made yet this loop runs zero times; any indicator that does exist must be
    // hidden.
    for (ScrollIndicator* candidate : scroll->findChildren<ScrollIndicator*>())
        EXPECT_FALSE(candidate->isVisible());

    dragAndHold(scroll, QPoint(187, 600), QPoint(187, 300));
    ScrollIndicator* indicator = verticalIndicator();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isVisible());
    // Along the right edge, as long as the share of the content on screen, as far down as the offset.
    EXPECT_EQ(indicator->geometry().right(), kScreenWidth - 1 - int(ScrollIndicator::kEdgeInset));
    const double track = kScreenHeight - 2 * ScrollIndicator::kEdgeInset;
    // The bar spans the track less an inset at each end, and its length is that track times the
    // visible share kScreenHeight / 5000.
    EXPECT_NEAR(indicator->height(), track * kScreenHeight / 5000, 1);
    // The bar travels the track less its own length, in proportion to the offset 300 over the
    // largest offset 5000 minus kScreenHeight.
    EXPECT_NEAR(indicator->y(), ScrollIndicator::kEdgeInset + (track - indicator->height()) * 300 / (5000 - kScreenHeight), 1);
    release(scroll, QPoint(187, 300), 300);
    // After the release the bar fades within 2000 ms on the manual clock.
    EXPECT_TRUE(clock.advanceUntil([indicator] { return !indicator->isVisible(); }, 2000));

    scroll->setShowsVerticalScrollIndicator(false);
    dragAndHold(scroll, QPoint(187, 600), QPoint(187, 300));
    EXPECT_FALSE(indicator->isVisible());
    // Turning the indicator off hides the existing bar rather than removing it, so the same object
    // is still found.
    EXPECT_EQ(verticalIndicator(), indicator) << "the one bar, made once";
    release(scroll, QPoint(187, 300), 300);
}

TEST_F(ScrollViewTest, WithScrollingOffDragsAndWheelsMoveNothing)
{
    // Only user input is disabled; setContentOffset below still moves the view.
    scroll->setScrollEnabled(false);
    drag(scroll, QPoint(187, 600), QPoint(187, 300));
    // An angle delta of -240 is two wheel notches toward the end of the content.
    QWheelEvent wheel(
        QPointF(100, 100), scroll->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll, &wheel);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(delegate.events.isEmpty());
    // The program still moves it.
    scroll->setContentOffset(QPointF(0, 100));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 100));
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheEdges)
{
    // Sends one wheel event at (100, 100) and returns whether the view accepted it.
    auto wheel = [this](int angleY) {
        QWheelEvent event(QPointF(100, 100), scroll->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll, &event);
        return event.isAccepted();
    };
    // Two notches down move the content 120 points.
    EXPECT_TRUE(wheel(-240));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 120));
    // Four notches up would reach -240, but the offset is clamped at 0.
    EXPECT_TRUE(wheel(480));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    // At the edge the wheel is left to whatever holds the scroll view.
    EXPECT_FALSE(wheel(120));
}

// Checks that an animated offset starts later, then ends by firing both the signal and the
// delegate callback.
TEST_F(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimation)
{
    QSignalSpy ended(scroll, &ScrollView::didEndScrollingAnimation);
    scroll->setContentOffset(QPointF(0, 500), true);
    // The animated call leaves the offset unchanged at first; the clock has to be advanced for it
    // to move.
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    ASSERT_TRUE(clock.advanceUntil([&] { return ended.count() == 1; }, 2000));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 500));
    EXPECT_EQ(delegate.events, QStringList({ "didEndScrollingAnimation" }));
}

TEST_F(ScrollViewTest, NestedScrollViewsShareDragsByDirection)
{
    // A horizontal pager holding a vertical list, as the home screen does.
    scroll->setContentSize(QSizeF(3 * kScreenWidth, kScreenHeight));
    scroll->setPagingEnabled(true);
    auto* inner = new ScrollView(QRectF(0, 0, kScreenWidth, kScreenHeight));
    inner->setContentSize(QSizeF(kScreenWidth, 3000));
    inner->setAnimationTimeScale(kFastTime);
    scroll->addSubview(inner);

    // A vertical drag on the inner view moves only the inner view.
    drag(inner, QPoint(187, 500), QPoint(187, 300), 10, 16, 300);
    EXPECT_EQ(inner->contentOffset(), QPointF(0, 200));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));

    // A drag that is 200 points left and only 10 down goes to the outer pager, which turns to page
    // 1 while the inner view keeps its offset.
    drag(inner, QPoint(300, 300), QPoint(100, 310), 10, 16, 300);
    ASSERT_TRUE(waitUntilResting(scroll));
    EXPECT_EQ(scroll->contentOffset(), QPointF(kScreenWidth, 0));
    EXPECT_EQ(inner->contentOffset(), QPointF(0, 200));
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsInsteadOfClicking)
{
    auto* button = new QPushButton(QStringLiteral("tap"));
    button->setGeometry(100, 300, 150, 60);
    scroll->addSubview(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    // The points are in button coordinates, so from y 30 to -170 is a 200-point move up, which
    // scrolls and cancels the press.
    drag(button, QPoint(75, 30), QPoint(75, -170), 10, 16, 300); // up the screen from the button
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 200));

    // Once no drag has happened, the same button still clicks on a tap.
    tap(button, QPoint(75, 30));
    EXPECT_EQ(clicks, 1);
}

} // namespace

// Checks that contentSizeChanged is emitted only for real changes, and only after the offset has
// been clamped to the new size.
TEST_F(ScrollViewTest, ContentSizeChangesAreAnnouncedAfterTheViewHasFollowedThem)
{
    // Starts near the bottom of the 5000-point content set in SetUp.
    scroll->setContentOffset(QPointF(0, 4000), false);
    QList<QSizeF> sizes;
    QList<QPointF> offsetsSeen;
    QObject::connect(scroll, &ScrollView::contentSizeChanged, [&](const QSizeF& size) {
        sizes << size;
        offsetsSeen << scroll->contentOffset();
    });

    // Setting the same size emits nothing; setting 1000 leaves 4000 past the end; a width of -1 is
    // reported as 0.
    scroll->setContentSize(QSizeF(kScreenWidth, 5000)); // unchanged
    scroll->setContentSize(QSizeF(kScreenWidth, 1000)); // shrinks under the offset
    scroll->setContentSize(QSizeF(-1, 2000));           // negative widths are none

    EXPECT_EQ(sizes, QList<QSizeF>({ QSizeF(kScreenWidth, 1000), QSizeF(0, 2000) }));
    // The offset already pulled back inside the shorter content when the signal came.
    EXPECT_EQ(offsetsSeen.first(), QPointF(0, 1000 - kScreenHeight));
}
