// The apply-way row's views and the address record with the height its text needs.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "activities/cells/ApplyWayCell.h"
#include "activities/records/AddressModel.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScreenSize.h"

// ScreenSize fixes a 375×667 screen for this scope. The arrow's x is 375 − 10 − 8 = 357, and the
// hairline sits at 56 − 0.5 = 55.5 across the full width.
TEST(ApplyWayCellTest, FramesOnA375PointScreen)
{
    ScreenSize screen(375, 667);
    ApplyWayCell cell;
    EXPECT_EQ(cell.frame(), QRectF(0, 0, 375, 56));
    EXPECT_EQ(cell.applyIconImgView()->frame(), QRectF(10, 12, 32, 32));
    EXPECT_TRUE(cell.applyIconImgView()->image().isNull()) << "the owner sets the icon";
    EXPECT_EQ(cell.applyWayLab()->frame(), QRectF(52, 0, 337, 56));
    EXPECT_EQ(cell.applyWayLab()->text(), "数量：");
    auto* arrow = cell.findChild<ImageView*>("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->frame(), QRectF(357, 0, 8, 56));
    EXPECT_FALSE(arrow->image().isNull());
    auto* hairline = cell.findChild<View*>("hairline");
    ASSERT_NE(hairline, nullptr);
    EXPECT_EQ(hairline->frame(), QRectF(0, 55.5, 375, 0.5));
}

// The height is measured with TextMetrics at width 355 and size 16: a one-line address equals the
// height of a single character, and 60 characters exceed two lines. `"common": true` becomes "1";
// a missing id reads "(null)" but a missing common flag has no value. A non-object leaves the text
// null and the height 0.
TEST(AddressModelTest, FieldsAndTheHeightOfTheAddressAcrossTheScreen)
{
    ScreenSize screen(375, 667);
    const AddressModel one = AddressModel::instanceFromDic(
        QJsonObject{ { "address", "南京西路1号" }, { "userAddressId", 12 }, { "postCode", "200000" }, { "common", true } });
    EXPECT_EQ(one.addressStr, "南京西路1号");
    EXPECT_EQ(one.userAddressId, "12");
    EXPECT_EQ(one.postCode, "200000");
    EXPECT_EQ(one.commonState, "1");
    const double line = TextMetrics::heightForText(355, QStringLiteral("南"), 16);
    EXPECT_GT(line, 0);
    EXPECT_DOUBLE_EQ(one.addressStrHeight, line);

    const AddressModel longer = AddressModel::instanceFromDic(QJsonObject{ { "address", QString(60, QChar(0x8def)) } });
    EXPECT_GT(longer.addressStrHeight, 2 * line);
    EXPECT_EQ(longer.userAddressId, "(null)");
    EXPECT_TRUE(longer.commonState.isNull());

    const AddressModel untouched = AddressModel::instanceFromDic(QJsonArray{ 1 });
    EXPECT_TRUE(untouched.addressStr.isNull());
    EXPECT_EQ(untouched.addressStrHeight, 0);
}
