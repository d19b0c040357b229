// The looping banner on manual time: wrap-around both ways, page reports half-way, the tick and
// its hold while a finger tracks a scroll view, taps at rest and while moving, dots and title.
#include <gtest/gtest.h>

#include "home/banner/POILoopScrollView.h"
#include "platform/foundation/TrackingMode.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/PageControl.h"
#include "support/ManualClock.h"
#include "support/Taps.h"

#include <QMap>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

constexpr double kWidth = 375;
constexpr double kHeight = 178;

class Reports : public QObject, public POILoopScrollViewDelegate
{
public:
    void loopScrollViewDidSelectWithIndex(POILoopScrollView*, qint64 index) override { selected.append(index); }
    void loopScrollViewDidCurrentPageChangedWithPage(POILoopScrollView*, qint64 page) override { pages.append(page); }
    QList<qint64> selected;
    QList<qint64> pages;
};

class LoopBannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = std::make_unique<QWidget>();
        screen->resize(375, 667);
        banner = new POILoopScrollView(QRectF(0, 0, kWidth, kHeight), screen.get());
        banner->setLoopScrollViewDelegate(&reports);
        screen->show();
    }

    void fill(int n)
    {
        banner->removeAllLoopViews();
        for (int i = 0; i < n; ++i)
            banner->addLoopViewsWithView(new View(QRectF(0, 0, kWidth, kHeight)));
        if (n > 0) {
            banner->addFirstLoopView(new View(QRectF(0, 0, kWidth, kHeight)));
            banner->addLastLoopView(new View(QRectF(0, 0, kWidth, kHeight)));
        }
        banner->reloadData();
    }

    double offset() const { return banner->loopScrollView()->contentOffset().x(); }
    void moveTo(double x) { banner->loopScrollView()->setContentOffset(QPointF(x, 0), false); }
    void tapBanner()
    {
        tapThroughWindow(banner, QPoint(100, 60));
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    std::unique_ptr<QWidget> screen;
    POILoopScrollView* banner = nullptr;
    Reports reports;
};

TEST_F(LoopBannerTest, LaysOutCopiesAroundThePagesAndShowsTheFirst)
{
    fill(3);
    EXPECT_EQ(banner->loopScrollView()->contentSize(), QSizeF(5 * kWidth, kHeight));
    EXPECT_EQ(offset(), kWidth);
    EXPECT_EQ(banner->loopPageControl()->numberOfPages(), 3);
    EXPECT_TRUE(reports.pages.isEmpty());
}

TEST_F(LoopBannerTest, WrapsBothWaysAndReportsHalfWay)
{
    fill(3);
    moveTo(kWidth / 2 - 1); // below half a page from page 0: the last-page copy is nearest
    EXPECT_EQ(reports.pages, QList<qint64>{ 2 });
    moveTo(0);
    EXPECT_EQ(offset(), 3 * kWidth) << "lands on the real last page";
    moveTo(3 * kWidth + kWidth / 2 + 1); // past the middle of the last page towards the copy
    EXPECT_EQ(reports.pages, (QList<qint64>{ 2, 0 }));
    moveTo(4 * kWidth);
    EXPECT_EQ(offset(), kWidth) << "lands on the real first page";
}

TEST_F(LoopBannerTest, AdvancesFiveSecondsAfterTheFirstFilledReloadThenEveryThree)
{
    banner->setAnimated(true);
    fill(3);
    clock.advance(4999);
    EXPECT_EQ(offset(), kWidth);
    clock.advance(1);
    ASSERT_TRUE(clock.advanceUntil([&] { return offset() == 2 * kWidth; }, 1000));
    EXPECT_EQ(reports.pages, QList<qint64>{ 1 });
    clock.advance(2500);
    EXPECT_EQ(offset(), 2 * kWidth);
    ASSERT_TRUE(clock.advanceUntil([&] { return offset() == 3 * kWidth; }, 1000));
    // From the last page onto the first-page copy, and back to the real first page.
    ASSERT_TRUE(clock.advanceUntil([&] { return offset() == kWidth; }, 4000));
    EXPECT_EQ(reports.pages, (QList<qint64>{ 1, 2, 0 }));
}

TEST_F(LoopBannerTest, NoAdvanceWhileAFingerTracksAnyScrollView)
{
    banner->setAnimated(true);
    fill(2);
    TrackingMode::begin(); // the home table under a finger
    clock.advance(20000);
    EXPECT_EQ(offset(), kWidth);
    TrackingMode::end();
    // The held tick comes at once; the count starts afresh, since nothing moved meanwhile it goes on.
    ASSERT_TRUE(clock.advanceUntil([&] { return offset() == 2 * kWidth; }, 4000));
}

TEST_F(LoopBannerTest, SwitchedOffItStillPagesButNeverAdvances)
{
    banner->setAnimated(true);
    fill(2);
    banner->setAnimated(false);
    clock.advance(20000);
    EXPECT_EQ(offset(), kWidth);
    banner->setAnimated(true);
    ASSERT_TRUE(clock.advanceUntil([&] { return offset() == 2 * kWidth; }, 4000)) << "the tick ran on all along";
}

TEST_F(LoopBannerTest, OnePageSlidesOntoItsCopyAndBackWithoutAReport)
{
    banner->setAnimated(true);
    fill(1);
    EXPECT_EQ(banner->loopPageControl()->numberOfPages(), 1);
    clock.advance(5000);
    ASSERT_TRUE(clock.advanceUntil([&] { return !banner->loopScrollView()->isMoving(); }, 2000));
    EXPECT_EQ(offset(), kWidth);
    EXPECT_TRUE(reports.pages.isEmpty());
}

TEST_F(LoopBannerTest, ATapAtRestReportsThePageAndATapWhileMovingNothing)
{
    fill(3);
    moveTo(2 * kWidth);
    tapBanner();
    EXPECT_EQ(reports.selected, QList<qint64>{ 1 });
    moveTo(2.5 * kWidth); // between two pages
    tapBanner();
    EXPECT_EQ(reports.selected, QList<qint64>{ 1 });
}

TEST_F(LoopBannerTest, AReloadWithNoPagesKeepsDotsAndTitleAndTapsReportNothing)
{
    banner->setAnimated(true);
    fill(2);
    banner->currentTitleLab()->setText(QStringLiteral("标题"));
    const QRectF dots = banner->loopPageControl()->frame();
    fill(0);
    EXPECT_EQ(banner->loopPageControl()->frame(), dots);
    EXPECT_EQ(banner->loopPageControl()->numberOfPages(), 2);
    EXPECT_EQ(banner->currentTitleLab()->text(), QStringLiteral("标题"));
    tapBanner();
    EXPECT_TRUE(reports.selected.isEmpty());
}

// 13 points a dot, right-aligned 10 points from the screen's edge, and never narrower than the dots
// themselves: every dot, the first and the last too, lies whole within the control.
TEST_F(LoopBannerTest, DotsAndTitleWidthFollowThePageCount)
{
    struct Row
    {
        int pages;
        double width;
    };
    for (const Row row : { Row{ 1, 13 }, Row{ 3, 39 }, Row{ 4, 55 }, Row{ 5, 71 }, Row{ 8, 119 } }) {
        fill(row.pages);
        PageControl* control = banner->loopPageControl();
        EXPECT_EQ(control->frame(), QRectF(Screen::width() - 10 - row.width, kHeight - 30, row.width, 30)) << row.pages;
        EXPECT_EQ(banner->currentTitleLab()->frameWidth(), kWidth - 20 - row.width) << row.pages;
        EXPECT_EQ(offset(), kWidth) << row.pages;
        const double radius = PageControl::kDotDiameter / 2;
        for (const int page : { 0, row.pages - 1 }) {
            const QPointF centre = control->dotCenter(page);
            EXPECT_TRUE(control->bounds().contains(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)))
                << row.pages << " pages, dot " << page;
        }
    }
}

TEST_F(LoopBannerTest, NoDelegateMeansNoReports)
{
    banner->setLoopScrollViewDelegate(nullptr);
    fill(3);
    moveTo(0);
    tapBanner();
    EXPECT_TRUE(reports.pages.isEmpty());
    EXPECT_TRUE(reports.selected.isEmpty());
}

TEST_F(LoopBannerTest, ANonViewElementIsSkippedAndTheTickEndsWithTheView)
{
    QObject notAView;
    banner->addLoopViewsWithArray({ &notAView, new View(QRectF(0, 0, kWidth, kHeight)) });
    EXPECT_EQ(banner->numberOfLoopViews(), 1);
    banner->setAnimated(true);
    banner->reloadData();
    const QPointer<POILoopScrollView> gone = banner;
    delete banner;
    clock.advance(10000); // the sanitizer sees any tick that still reaches the freed view
    EXPECT_TRUE(gone.isNull());
}

TEST_F(LoopBannerTest, DrawsAViewIntoAPictureOfItsSize)
{
    View view(QRectF(0, 0, 40, 20));
    view.setBackgroundColor(Qt::red);
    const QImage image = POILoopScrollView::imageConvertWithView(&view);
    EXPECT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
}

} // namespace

// Pages made as they come into view: a banner of twenty thousand pages makes one view at rest and
// two between pages, each filled for the page its slot shows (the copies included), and wraps,
// reports and dots as a banner of views does.
TEST_F(LoopBannerTest, PagesMadeInViewOnlyWrapAndReportAsViewsDo)
{
    constexpr int kPages = 20000;
    int made = 0;
    banner->setLoopPages(
        kPages,
        [&] {
            ++made;
            return new View(QRectF(0, 0, kWidth, kHeight));
        },
        [](QWidget* page, int index) { page->setObjectName(QString::number(index)); });
    banner->reloadData();
    const auto shown = [&] {
        QMap<double, QString> pages;
        for (QWidget* child : banner->loopScrollView()->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                pages.insert(child->x(), child->objectName());
        }
        return pages.values();
    };
    EXPECT_EQ(banner->numberOfLoopViews(), kPages);
    EXPECT_EQ(banner->loopPageControl()->numberOfPages(), kPages);
    EXPECT_EQ(banner->loopScrollView()->contentSize(), QSizeF((kPages + 2) * kWidth, kHeight));
    EXPECT_EQ(offset(), kWidth);
    EXPECT_EQ(shown(), QStringList{ "0" });
    moveTo(kWidth * 1.5);
    EXPECT_EQ(shown(), (QStringList{ "0", "1" }));
    moveTo(kWidth / 2 - 1);
    EXPECT_EQ(shown(), (QStringList{ QString::number(kPages - 1), "0" })) << "the last page's copy before the first";
    EXPECT_EQ(reports.pages.last(), kPages - 1);
    moveTo(0);
    EXPECT_EQ(offset(), kPages * kWidth) << "lands on the real last page";
    EXPECT_EQ(shown(), QStringList{ QString::number(kPages - 1) });
    moveTo((kPages + 0.5) * kWidth);
    EXPECT_EQ(shown(), (QStringList{ QString::number(kPages - 1), "0" })) << "the first page's copy after the last";
    moveTo((kPages + 1) * kWidth);
    EXPECT_EQ(offset(), kWidth) << "lands on the real first page";
    EXPECT_EQ(shown(), QStringList{ "0" });
    EXPECT_EQ(made, 2);
    EXPECT_EQ(banner->numberOfMadePages(), 2);
    // A reload fills the views it has again for what they now show.
    moveTo(kWidth * 3);
    banner->reloadData();
    EXPECT_EQ(shown(), QStringList{ "0" });
    EXPECT_EQ(made, 2);
    // New pages are shown by views of their own maker.
    banner->setLoopPages(
        1, [&] { return ++made, new View(QRectF(0, 0, kWidth, kHeight)); }, [](QWidget* page, int) { page->setObjectName(QStringLiteral("new")); });
    banner->reloadData();
    EXPECT_EQ(shown(), QStringList{ "new" });
    EXPECT_EQ(made, 3);
    EXPECT_EQ(banner->numberOfMadePages(), 1);
}
