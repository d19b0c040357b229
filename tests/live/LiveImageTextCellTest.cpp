// A post row's heights and layout at two screen widths: a picture alone, a text alone, both, neither, and a
// picture address of "(null)", which counts as a picture and shows the placeholder.
#include "live/cells/LiveImageTextCell.h"
#include "core/tools/MyTools.h"
#include "live/records/ImageTextModel.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScreenSize.h"

#include <QtMath>

#include <gtest/gtest.h>

namespace {

const QString kLongTitle = QStringLiteral("嘉宾已经到场，现场座无虚席，主持人开场介绍今天的流程，明星登场和粉丝打招呼");

struct RowCase
{
    const char* name;
    double width;
    QString title;
    QString imgURL;
};

class LiveImageTextCellTest : public ::testing::TestWithParam<RowCase>
{
};

} // namespace

TEST_P(LiveImageTextCellTest, HeightAndBubbleFollowTheTitleAndThePicture)
{
    const RowCase& c = GetParam();
    ScreenSize screen(c.width, 667);
    const double picture = c.width * 150 / 375;
    const double text = MyTools::heightForTextWithTextWidth(c.width - 77, c.title, 14);
    double height = 0;
    double bubble = 0;
    if (c.title.isEmpty()) {
        height = picture + 26;
        // Without an address either, the placeholder alone: the bubble fits the row.
        bubble = picture + 16;
    } else if (c.imgURL.isEmpty()) {
        height = text + 26;
        bubble = qCeil(text) + 16;
    } else {
        height = qCeil(text) + picture + 34;
        bubble = qCeil(text) + picture + 24;
    }
    EXPECT_DOUBLE_EQ(LiveImageTextCell::heightForTitle(c.title, c.imgURL), height);

    LiveImageTextCell cell;
    cell.setDataByTitle(c.title, c.imgURL);
    EXPECT_DOUBLE_EQ(cell.bgImgView()->frameHeight(), bubble);
    EXPECT_EQ(cell.bgImgView()->frameWidth(), c.width - 53);
    EXPECT_EQ(cell.contentLab()->text(), c.title);
    EXPECT_DOUBLE_EQ(cell.separateLine()->frameHeight(), cell.bgImgView()->bottom());
    // The bubble ends where the row leaves its 10-point margin.
    EXPECT_LE(cell.bgImgView()->bottom(), qCeil(height));
    EXPECT_EQ(cell.imgView()->isHidden(), !c.title.isEmpty() && c.imgURL.isEmpty());
    if (!cell.imgView()->isHidden()) {
        EXPECT_DOUBLE_EQ(cell.imgView()->frameHeight(), picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LiveImageTextCellTest,
    ::testing::Values(RowCase{ "PictureOnly375", 375, QString(), "http://img.example/p.png" }, RowCase{ "TextOnly375", 375, kLongTitle, QString() },
        RowCase{ "Both375", 375, kLongTitle, "http://img.example/p.png" }, RowCase{ "Both320", 320, kLongTitle, "http://img.example/p.png" },
        RowCase{ "TextOnly320", 320, kLongTitle, QString() }, RowCase{ "NullPicture", 375, QStringLiteral("开场"), QStringLiteral("(null)") },
        RowCase{ "NothingAtAll", 375, QString(), QString() }),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(LiveImageTextCellFixedTest, AtThePhonesWidthAPictureRowIs176High)
{
    ScreenSize screen(375, 667);
    EXPECT_DOUBLE_EQ(LiveImageTextCell::pictureHeight(), 150);
    EXPECT_DOUBLE_EQ(LiveImageTextCell::heightForTitle(QString(), QStringLiteral("x")), 176);
    // A post without the picture key shows the placeholder.
    const ImageTextModel post = ImageTextModel::instanceFromDict(QJsonObject{ { "title", "开场" } });
    LiveImageTextCell cell;
    cell.setDataByImageTextModel(post);
    EXPECT_FALSE(cell.imgView()->isHidden());
    EXPECT_FALSE(cell.imgView()->image().isNull());
}
