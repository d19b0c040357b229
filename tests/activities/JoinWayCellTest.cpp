// The join channel row, and a tapped channel opening its page in the shared web page.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "content/activities/cells/JoinWayCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/RoutePrinter.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/ScreenSize.h"

TEST(JoinWayCellTest, FramesOnA375PointScreen)
{
    // ScreenSize fixes a 375 × 667 screen for this test, so the frames below are derived from the
    // 375 width.
    ScreenSize screen(375, 667);
    JoinWayCell cell(QLatin1String(JoinWayCell::kReuseIdentifier));
    EXPECT_EQ(cell.frame(), QRectF(0, 0, 375, 41));
    EXPECT_EQ(cell.logoImgView()->frame(), QRectF(10, 8, 25, 25));
    // The channel label spans from 42 to 187.5, and the price label starts 10 points later at
    // 197.5 and ends at 347, leaving 28 points on the right.
    EXPECT_EQ(cell.channelLab()->frame(), QRectF(42, 0, 145.5, 41));
    EXPECT_EQ(cell.priceLab()->frame(), QRectF(197.5, 0, 149.5, 41));
    EXPECT_EQ(cell.priceLab()->textAlignment(), Qt::AlignRight);
}

namespace {

struct PriceRow
{
    const char* name;
    QJsonObject object;
    const char* price;
};

class JoinWayPrice : public testing::TestWithParam<PriceRow>
{
};

// The price is "￥" followed by rmb as text: numbers without rounding, strings kept as sent, and
// "(null)" when the key is missing.
const PriceRow kPriceRows[] = {
    { "whole number", { { "rmb", 80 } }, "￥80" },
    { "fraction unrounded", { { "rmb", 80.5 } }, "￥80.5" },
    { "text unchanged", { { "rmb", "80.50" } }, "￥80.50" },
    { "missing", {}, "￥(null)" },
};

} // namespace

TEST_P(JoinWayPrice, ThePriceIsShownAsSent)
{
    JoinWayCell cell;
    cell.setValueForCell(JoinWayModel::instanceFromDict(GetParam().object));
    EXPECT_EQ(cell.priceLab()->text(), QString::fromUtf8(GetParam().price));
}

INSTANTIATE_TEST_SUITE_P(Prices, JoinWayPrice, testing::ValuesIn(kPriceRows), RowNamed());

TEST(JoinWayCellTest, ALongNameIsCutAndThePriceKeepsItsPlace)
{
    ScreenSize screen(375, 667);
    JoinWayCell cell;
    // Forty repeats of one character are too wide for the 145.5-point label, so it truncates while
    // the price frame stays put.
    cell.setValueForCell(JoinWayModel::instanceFromDict(QJsonObject{ { "name", QString(40, QChar(0x7968)) }, { "rmb", 580 } }));
    EXPECT_TRUE(cell.channelLab()->isTruncatingText());
    EXPECT_EQ(cell.priceLab()->frame(), QRectF(197.5, 0, 149.5, 41));
    EXPECT_EQ(cell.priceLab()->text(), QStringLiteral("￥580"));

    // Reusing the same cell: the markup is shown as literal text, truncation clears, and a record
    // without a logo address leaves the image empty.
    cell.setValueForCell(JoinWayModel::instanceFromDict(QJsonObject{ { "name", "<i>票务</i>" } }));
    EXPECT_EQ(cell.channelLab()->text(), QStringLiteral("<i>票务</i>"));
    EXPECT_FALSE(cell.channelLab()->isTruncatingText());
    EXPECT_TRUE(cell.logoImgView()->image().isNull()) << "no logo address, an empty logo square";
}

namespace {

struct OpenRow
{
    const char* name;
    const char* address;
    bool opened;
};

// Records every Route the web-page factory is asked for and answers each one with a plain
// ViewController.
class JoinWayOpen : public ApiTestFixture, public testing::WithParamInterface<OpenRow>
{
protected:
    QList<Route> made;
    ScopedScreenFactory page{ Destination::WebPage, [this](const Route& route) {
                                 made << route;
                                 return new ViewController;
                             } };
};

// Only http and https addresses open a page; other schemes, an address with no scheme, and an
// empty one open nothing.
const OpenRow kOpenRows[] = {
    { "http", "http://tickets.example.com/c/1", true },
    { "https", "https://tickets.example.com/c/1?x=1", true },
    { "script", "javascript:alert(1)", false },
    { "local file", "file:///etc/passwd", false },
    { "another application", "VevaraVur://pay", false },
    { "no scheme", "tickets.example.com/c/1", false },
    { "empty", "", false },
};

} // namespace

TEST_P(JoinWayOpen, ATappedChannelOpensItsWebPageTitledWithItsName)
{
    AppFrame frame;
    const JoinWayModel channel
        = JoinWayModel::instanceFromDict(QJsonObject{ { "id", 7 }, { "name", "票务中心" }, { "channelUrl", QString::fromUtf8(GetParam().address) } });
    // The route is the same whether or not the channel opens: the channel's address, titled with
    // its name.
    EXPECT_EQ(JoinWayCell::routeForChannel(channel), Route::webPage(channel.channelURL, QStringLiteral("票务中心")));

    ViewController* opened = JoinWayCell::openChannel(channel, frame.stack(0));
    EXPECT_EQ(opened != nullptr, GetParam().opened);
    if (GetParam().opened) {
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made.first().id, channel.channelURL);
        EXPECT_EQ(made.first().extras.title, QStringLiteral("票务中心"));
        EXPECT_EQ(frame.stack(0)->topViewController(), opened);
    } else {
        EXPECT_TRUE(made.isEmpty());
        // When nothing opens, the stack keeps only its root.
        EXPECT_EQ(frame.stack(0)->viewControllers().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, JoinWayOpen, testing::ValuesIn(kOpenRows), RowNamed());
