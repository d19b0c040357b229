// The media viewer on pictures: what an opening shows for the tapped item, paging by W + 20, the
// double tap and the pinches with the offsets they leave, and a page prepared again unzoomed.
#include "MediaScreens.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/AnimationEngine.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollTestSupport.h"
#include "platform/ui/widgets/ImageView.h"
#include "stars/media/AVPlayerView.h"
#include "stars/media/ImageDetailCollectionViewCell.h"
#include "stars/media/ImageDetailViewController.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

class ImageDetailPagerTest : public MediaScreens
{
protected:
    // Each of the six ids used by these tests is served the same 40 x 30 picture.
    void SetUp() override
    {
        MediaScreens::SetUp();
        for (const char* id : { "p0", "p1", "p2", "m0", "m1", "m2" })
            server.setFile(QStringLiteral("/img/%1.png").arg(id), png(picture(QColor(40, 120, 200))), "image/png");
    }

    QJsonArray list(const QString& prefix, const QStringList& kinds) const
    {
        // Every item's img points at the server's "img/" path, so each page loads its own served
        // picture. kinds gives the unionType for each item.
        return highlights(prefix, int(kinds.size()), server.baseUrl() + QStringLiteral("img/"), kinds);
    }

    // This is null when the viewer opened on a video, which has no pager.
    CollectionView* pager() const { return viewer->imgDetailCollectionView(); }
    ImageDetailCollectionViewCell* page(int index) const
    {
        // A page only has a cell while it is laid out, so this can be null.
        return qobject_cast<ImageDetailCollectionViewCell*>(pager()->cellForItemAtIndexPath(IndexPath(0, index)));
    }
    // Every expected frame, offset and size in these tests is built from w and h.
    static double w() { return Screen::width(); }
    static double h() { return Screen::height() - 64; }

    // The zoom animation and the fit after it are over.
    static bool settled(ImageDetailCollectionViewCell* cell)
    {
        // The fit after the zoom runs as a queued call. Waiting for the animation alone would read
        // the frames too early.
        return waitUntil([cell] { return !AnimationEngine::isAnimating(cell->imgView()); }) && waitForQueuedCalls();
    }

    // A QPointer, so it reads null if the viewer is destroyed.
    QPointer<ImageDetailViewController> viewer;
};

struct Opening
{
    // This name also becomes the test's name.
    std::string name;
    QStringList kinds;
    // The index passed to the viewer, which may lie past the list.
    int position;
    // Whether a pager is expected, rather than a video player.
    bool pager;
};

class ViewerOpeningTest : public ImageDetailPagerTest, public ::testing::WithParamInterface<Opening>
{
};

} // namespace

TEST_P(ViewerOpeningTest, ShowsTheTappedItemByItsKind)
{
    const Opening& c = GetParam();
    const QList<HighlightsModel> items = records(list(QStringLiteral("m"), c.kinds));
    viewer = openViewer(items, c.position);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->view()->backgroundColor(), QColor(Qt::black));
    // A video opening has a full-size player and no pager, no save button and no bar items.
    if (!c.pager) {
        EXPECT_FALSE(pager());
        EXPECT_FALSE(viewer->saveButton());
        EXPECT_TRUE(viewer->navigationItem()->rightBarButtonItems().isEmpty());
        ASSERT_TRUE(viewer->playerView());
        EXPECT_EQ(viewer->playerView()->frame(), QRectF(0, 0, w(), h()));
        EXPECT_EQ(viewer->playerView()->currentPlayUrl(), items.at(c.position).videoURL);
        return;
    }
    EXPECT_FALSE(viewer->playerView());
    ASSERT_TRUE(pager());
    EXPECT_TRUE(viewer->saveButton());
    EXPECT_EQ(pager()->frame(), QRectF(0, 0, w() + 20, h()));
    EXPECT_EQ(pager()->numberOfItemsInSection(0), c.kinds.size());
    // The shown page is the position clamped to the last item. For example, PositionPastTheList
    // has position 5 and 2 items, so it shows page 1 at an offset of w + 20.
    const int shown = std::min(c.position, int(c.kinds.size()) - 1);
    EXPECT_EQ(pager()->contentOffset(), QPointF(shown * (w() + 20), 0));
    EXPECT_EQ(pager()->contentSize(), QSizeF(c.kinds.size() * (w() + 20), h()));
    EXPECT_EQ(viewer->currentIndex(), shown);
    // Every page, a video's included, shows its picture once loaded.
    for (int i = 0; i < c.kinds.size(); ++i) {
        SCOPED_TRACE(i);
        // The pager is moved onto page i first, so that its cell is laid out before page(i) asks
        // for it.
        pager()->setContentOffset(QPointF(i * (w() + 20), 0));
        ImageDetailCollectionViewCell* cell = page(i);
        ASSERT_TRUE(cell);
        // Pages are w wide with a pitch of w + 20, which leaves a 20-point gap between neighbours.
        EXPECT_EQ(cell->frame(), QRectF(i * (w() + 20), 0, w(), h()));
        EXPECT_TRUE(waitUntil([cell] { return !cell->loadedImage().isNull(); }));
        // 40 x 30 is the default size of the served picture.
        EXPECT_EQ(cell->imgView()->image().size(), QSize(40, 30));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, ViewerOpeningTest,
    ::testing::Values(Opening{ "PictureAtTwoOfThree", { "1", "1", "1" }, 2, true },
        Opening{ "VideoInAMixedList", { "1", "0", "1" }, 1, false },
        Opening{ "PictureAmongVideos", { "0", "1", "-" }, 1, true },
        // An index past the list opens its last item.
        Opening{ "PositionPastTheList", { "1", "1" }, 5, true }),
    [](const ::testing::TestParamInfo<Opening>& info) { return info.param.name; });

TEST_F(ImageDetailPagerTest, PagesStepByTheWidthAndTheGap)
{
    viewer = openViewer(records(list(QStringLiteral("p"), { "1", "1", "1" })), 2);
    ASSERT_TRUE(viewer && pager());
    // A finger pulls the third page to the right: the second one comes to rest.
    ScrollTestSupport::drag(pager(), QPoint(60, 300), QPoint(300, 300));
    ASSERT_TRUE(ScrollTestSupport::waitUntilResting(pager()));
    EXPECT_EQ(pager()->contentOffset(), QPointF(w() + 20, 0));
    EXPECT_EQ(viewer->currentIndex(), 1);
    ASSERT_TRUE(page(1));
    EXPECT_EQ(page(1)->frame().left() - pager()->contentOffset().x(), 0);
}

TEST_F(ImageDetailPagerTest, ADoubleTapZoomsToTwoOnTheCentreAndASecondOneBack)
{
    viewer = openViewer(records(list(QStringLiteral("p"), { "1", "1", "1" })), 0);
    ImageDetailCollectionViewCell* cell = page(0);
    ASSERT_TRUE(cell);
    doubleTap(cell->imgView());
    ASSERT_TRUE(settled(cell));
    EXPECT_EQ(cell->lastScale(), 2);
    EXPECT_EQ(cell->imgView()->frame(), QRectF(0, 0, 2 * w(), 2 * h()));
    EXPECT_EQ(cell->scrollView()->contentSize(), QSizeF(2 * w(), 2 * h()));
    // At scale 2 the picture is 2w x 2h. An offset of (2w - w) / 2 = w / 2 across and h / 2 down
    // keeps the centre in view.
    EXPECT_EQ(cell->scrollView()->contentOffset(), QPointF(w() / 2, h() / 2));

    doubleTap(cell->imgView());
    ASSERT_TRUE(settled(cell));
    EXPECT_EQ(cell->lastScale(), 1);
    EXPECT_EQ(cell->imgView()->frame(), QRectF(0, 0, w(), h()));
    EXPECT_EQ(cell->scrollView()->contentOffset(), QPointF(0, 0));
}

TEST_F(ImageDetailPagerTest, APinchSettlesBetweenOneAndTwo)
{
    struct Case
    {
        double end;
        double scale;
    };
    // Each pair is the scale at which the pinch ends and the scale expected after settling. 0.6 is
    // raised to 1, 3 is capped at 2, and 1.5 is kept.
    const Case cases[] = { { 0.6, 1 }, { 1.5, 1.5 }, { 3, 2 }, { 1, 1 } };
    viewer = openViewer(records(list(QStringLiteral("p"), { "1", "1" })), 0);
    ImageDetailCollectionViewCell* cell = page(0);
    ASSERT_TRUE(cell);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // Each case starts again at scale 1, so the cases do not build on each other.
        cell->resetting();
        PinchGestureRecognizer* pinch = cell->pinchRecognizer();
        pinch->pinch(PinchGestureRecognizer::State::Began, 1);
        pinch->pinch(PinchGestureRecognizer::State::Changed, (1 + c.end) / 2);
        // No bound while the fingers move.
        EXPECT_DOUBLE_EQ(cell->imgView()->frameWidth(), w() * (1 + c.end) / 2);
        pinch->pinch(PinchGestureRecognizer::State::Ended, c.end);
        ASSERT_TRUE(settled(cell));
        EXPECT_DOUBLE_EQ(cell->lastScale(), c.scale);
        EXPECT_EQ(cell->imgView()->frame(), QRectF(0, 0, c.scale * w(), c.scale * h()));
        EXPECT_EQ(cell->scrollView()->contentSize(), QSizeF(c.scale * w(), c.scale * h()));
        const QPointF centred = c.scale == 1 ? QPointF(0, 0) : QPointF(0.25 * c.scale * w(), 0.25 * c.scale * h());
        EXPECT_EQ(cell->scrollView()->contentOffset(), centred);
    }
}

TEST_F(ImageDetailPagerTest, PinchesAddUpFromTheScaleKept)
{
    viewer = openViewer(records(list(QStringLiteral("p"), { "1" })), 0);
    ImageDetailCollectionViewCell* cell = page(0);
    ASSERT_TRUE(cell);
    PinchGestureRecognizer* pinch = cell->pinchRecognizer();
    pinch->pinch(PinchGestureRecognizer::State::Began, 1);
    pinch->pinch(PinchGestureRecognizer::State::Ended, 1.3);
    ASSERT_TRUE(settled(cell));
    pinch->pinch(PinchGestureRecognizer::State::Began, 1);
    pinch->pinch(PinchGestureRecognizer::State::Ended, 1.5);
    ASSERT_TRUE(settled(cell));
    // The second pinch adds its 0.5 above 1 to the kept 1.3, giving 1.8, not the product 1.95.
    EXPECT_DOUBLE_EQ(cell->lastScale(), 1.8);
    // A double tap on a zoomed picture brings it back.
    doubleTap(cell->imgView());
    ASSERT_TRUE(settled(cell));
    EXPECT_EQ(cell->lastScale(), 1);
    EXPECT_EQ(cell->scrollView()->contentOffset(), QPointF(0, 0));
}

TEST_F(ImageDetailPagerTest, APagePreparedAgainStartsUnzoomed)
{
    viewer = openViewer(records(list(QStringLiteral("p"), { "1", "1", "1" })), 0);
    ImageDetailCollectionViewCell* cell = page(0);
    ASSERT_TRUE(cell);
    doubleTap(cell->imgView());
    ASSERT_TRUE(settled(cell));
    ASSERT_EQ(cell->lastScale(), 2);
    // Away far enough for the page to be handed back, and back again.
    pager()->setContentOffset(QPointF(2 * (w() + 20), 0));
    pager()->setContentOffset(QPointF(0, 0));
    ImageDetailCollectionViewCell* again = page(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lastScale(), 1);
    EXPECT_EQ(again->imgView()->frame(), QRectF(0, 0, w(), h()));
    EXPECT_EQ(again->scrollView()->contentOffset(), QPointF(0, 0));
}
