// The performer list pushed with the stars its opener holds: the rows it shows for none, one and
// many stars, the head pictures through the image loader, and a tapped row opening that star's
// itinerary.
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/StarScreens.h"
#include "stars/cells/StarCell.h"
#include "stars/performers/PerformerViewController.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/TrailScreens.h"
#include "trails/itinerary/TravelViewController.h"

#include <QBuffer>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// Ids start at 100 in list order and each head URL ends with the star's index, so the star at
// index 2 has id 102 and head/2.png.
QList<StarModel> stars(const QStringList& names)
{
    QList<StarModel> list;
    for (int i = 0; i < names.size(); ++i) {
        list << StarModel::instanceFromDict(QJsonObject{
            { "starInfoId", 100 + i }, { "starName", names.at(i) }, { "headImg", QStringLiteral("http://127.0.0.1:9/head/%1.png").arg(i) } });
    }
    return list;
}

// An 8×8 image of one colour, encoded as PNG bytes in memory so that the test server can serve it.
QByteArray png(const QColor& color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PerformerListTest : public ApiTestFixture
{
protected:
    // Registers the star screens and the trail screens, so that both the list and the itinerary it
    // opens can be routed, then makes the frame.
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerTrailScreens();
        registerStarScreens();
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        // The frame, and the screens in it, go before the base fixture tears down.
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // Opens the list the way the detail screens do, and waits for it to show.
    void open(const QList<StarModel>& performers)
    {
        // The stars are handed over in the route itself; the rows test checks that no server
        // request is made.
        screen = qobject_cast<PerformerViewController*>(Router::open(Route::performers(performers), frame->stack(0)));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->visibleViewController() == screen && screen->performerTableView(); }));
        // The push slides the screen in: a finger finds the rows once it has arrived.
        ASSERT_TRUE(waitUntil([this] { return list()->mapTo(list()->window(), QPoint(0, 0)).x() == 0; }));
    }

    TableView* list() const { return screen->performerTableView(); }

    // The rows on screen, top to bottom.
    QList<StarCell*> rows() const
    {
        // visibleCells gives no order, so the cells are sorted by index path; a cell that is not a
        // StarCell is kept as null.
        QList<StarCell*> cells;
        for (TableViewCell* cell : list()->visibleCells())
            cells << qobject_cast<StarCell*>(cell);
        std::sort(cells.begin(), cells.end(), [this](StarCell* a, StarCell* b) { return list()->indexPathForCell(a) < list()->indexPathForCell(b); });
        return cells;
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (StarCell* row : rows())
            names << (row ? row->nameLab()->text() : QStringLiteral("<not a star row>"));
        return names;
    }

    void tapRow(int row) { tapRowThroughWindow(list(), IndexPath(0, row)); }

    std::unique_ptr<AppFrame> frame;
    QPointer<PerformerViewController> screen;
};

struct HandedOverRow
{
    const char* name;
    QStringList names;
};

class PerformerListRowsTest : public PerformerListTest, public testing::WithParamInterface<HandedOverRow>
{
};

const HandedOverRow kHandedOverRows[] = {
    { "none", {} },
    { "one", { "林知夏" } },
    { "many in order", { "林知夏", "苏亦辰", "顾念安", "沈清禾", "陆云深" } },
};

TEST_P(PerformerListRowsTest, ShowsExactlyTheHandedOverStarsInOrderOnAWhitePage)
{
    const HandedOverRow& row = GetParam();
    open(stars(row.names));
    // The page is white and holds one section with one fixed-height row per star, with no
    // separators.
    EXPECT_EQ(screen->view()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(list()->numberOfSections(), 1);
    EXPECT_EQ(list()->numberOfRowsInSection(0), row.names.size());
    EXPECT_EQ(shownNames(), row.names);
    EXPECT_EQ(list()->rowHeight(), StarCell::kRowHeight);
    EXPECT_EQ(list()->separatorStyle(), TableView::SeparatorStyle::None);
    // Nothing but the list: no placeholder over an empty one.
    for (QWidget* child : screen->view()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child == list() || child->isHidden()) << child->metaObject()->className();
    // The screen asks the server for nothing.
    EXPECT_TRUE(server.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(HandedOver, PerformerListRowsTest, testing::ValuesIn(kHandedOverRows), rowName<HandedOverRow>);

TEST_F(PerformerListTest, TheThirdRowOpensTheThirdStarsItinerary)
{
    open(stars({ "林知夏", "苏亦辰", "顾念安", "沈清禾" }));
    tapRow(2);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController()); }));
    auto* itinerary = qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController());
    // Row 2 gets id 102 and head/2.png, as stars() builds them.
    EXPECT_EQ(itinerary->starID(), QStringLiteral("102"));
    EXPECT_EQ(itinerary->starName(), QStringLiteral("顾念安"));
    EXPECT_EQ(itinerary->starHeadURL(), QStringLiteral("http://127.0.0.1:9/head/2.png"));
    // The row is deselected once the itinerary has opened.
    EXPECT_FALSE(list()->indexPathForSelectedRow().isValid());
    // Three controllers: the stack's root, the performer list and the itinerary.
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 3);
}

TEST_F(PerformerListTest, HeadPicturesComeThroughTheImageLoaderAndAMissingOneShowsThePlaceholder)
{
    server.setFile(QStringLiteral("/head/lin.png"), png(Qt::red), "image/png");
    QList<StarModel> performers = stars({ "林知夏", "苏亦辰" });
    // Only the first star points at the file the server holds; the second has no URL at all.
    performers[0].headImgURL = server.baseUrl() + QStringLiteral("head/lin.png");
    performers[1].headImgURL.clear();
    open(performers);
    const QList<StarCell*> shown = rows();
    ASSERT_EQ(shown.size(), 2);
    // The centre pixel turns red once the loader has fetched the file.
    EXPECT_TRUE(waitUntil([&] { return shown[0]->headImgView()->image().toImage().pixelColor(4, 4) == QColor(Qt::red); }));
    const QImage placeholder = ImageLibrary::imageNamed(QLatin1String(StarCell::kPlaceholderImage));
    const QImage second = shown[1]->headImgView()->image().toImage();
    // The placeholder is converted to the shown image's format first, so only the pixels are
    // compared.
    EXPECT_EQ(second, placeholder.convertToFormat(second.format()));
}

TEST_F(PerformerListTest, TheBackButtonReturnsToTheOpener)
{
    open(stars({ "林知夏" }));
    // Two controllers: the root and this list; the back button must pop back to one.
    ASSERT_EQ(frame->stack(0)->viewControllers().size(), 2);
    ASSERT_EQ(screen->navigationItem()->leftBarButtonItems().size(), 1);
    auto* back = qobject_cast<Button*>(screen->navigationItem()->leftBarButtonItems().first());
    ASSERT_TRUE(back);
    tapThroughWindow(back);
    EXPECT_TRUE(waitUntil([this] { return frame->stack(0)->viewControllers().size() == 1; }));
}

} // namespace
