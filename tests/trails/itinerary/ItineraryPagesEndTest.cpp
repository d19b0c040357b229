// The itinerary's pages stop at the last month: a swipe that comes to rest past it leaves the
// last month selected rather than the blank entry that ends the strip.
#include "ItineraryScreen.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/itinerary/TravelView.h"
#include "trails/itinerary/TravelViewController.h"

TEST_F(ItineraryScreen, ASwipePastTheLastMonthKeepsTheLastMonth)
{
    open({ "2016-03", "2016-04", "2016-05" }, QStringLiteral("2016-05"));
    ScrollView* pages = screen->travelView()->travelScrollView();
    ASSERT_EQ(screen->travelView()->calendarCollectionView()->numberOfItemsInSection(0), 5);
    const int asked = server.requestCount(QStringLiteral("QueryStarJourney"));

    // Swiped on past the last page: the pages bounce back and come to rest on it.
    swipeThroughWindow(pages, Swipe::Left);
    ASSERT_TRUE(waitUntil([pages] { return !pages->isMoving() && !pages->isDragging(); }));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), pages->frameWidth() * 2);
    EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("2016-05"));

    // A phone's bounce can report the rest while the offset still lies beyond the last page; our
    // scroll view settles first, so that report is made here by hand.
    pages->setContentOffset(QPointF(pages->frameWidth() * 3, 0));
    screen->scrollViewDidEndDecelerating(pages);
    EXPECT_EQ(screen->selectedCalendar(), QStringLiteral("2016-05"));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarJourney")), asked);
}
