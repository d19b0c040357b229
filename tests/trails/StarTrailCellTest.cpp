// The trail row: the star line rule and what the row shows of a trail.
#include "content/trails/cells/StarTrailCell.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QJsonObject>
#include <gtest/gtest.h>

// Each case sets only starIDs on a fresh model. Names are split on commas, so a trailing comma
// adds an empty fourth name, and ",,," is four empty names: the first three (two commas) are
// shown, then the count 4.
TEST(StarTrailCellTest, MoreThanThreeStarsShowTheFirstThreeAndTheCount)
{
    struct Case
    {
        QString starIDs;
        QString shown;
    };
    // The "%1" row checks that names pass through as plain text and are not filled in as
    // arguments; the null row leaves the label empty.
    const Case cases[] = {
        { QStringLiteral("甲,乙,丙,丁"), QStringLiteral("甲,乙,丙等共4位") },
        { QStringLiteral("甲,乙,丙,丁,戊,己"), QStringLiteral("甲,乙,丙等共6位") },
        { QStringLiteral("甲,乙,丙"), QStringLiteral("甲,乙,丙") },
        { QStringLiteral("甲,乙,丙,"), QStringLiteral("甲,乙,丙等共4位") }, // the empty name counts
        { QStringLiteral(",,,"), QStringLiteral(",,等共4位") },
        { QStringLiteral("甲"), QStringLiteral("甲") },
        { QStringLiteral("%1,%2,%3,%4"), QStringLiteral("%1,%2,%3等共4位") },
        { QString(), QString() },
    };
    // One cell serves every case, so each row also checks that nothing of the previous case's text
    // remains.
    StarTrailCell cell(QStringLiteral("StarTrailCellID"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starIDs.toStdString());
        StarTrailModel trail;
        trail.starIDs = c.starIDs;
        cell.setValueForCell(trail);
        EXPECT_EQ(cell.starLab()->text(), c.shown);
    }
}

TEST(StarTrailCellTest, ARowShowsItsTrailAndNothingOfTheOneBefore)
{
    const StarTrailModel first
        = StarTrailModel::instanceFromDict(QJsonObject{ { "starTrailInfoId", 7 }, { "title", "机场接机" }, { "starIds", "甲,乙" },
            { "holdTime", "2016-05-01 19:30:00" }, { "city", "上海市" }, { "address", "虹桥机场 T2" }, { "collectCount", 12 }, { "img", "" } });
    // Built from an id alone, so each text field is empty; showing it after the first trail checks
    // that setValueForCell clears every label instead of keeping the old text.
    const StarTrailModel second = StarTrailModel::instanceFromDict(QJsonObject{ { "starTrailInfoId", 8 } });

    StarTrailCell cell(QStringLiteral("StarTrailCellID"));
    cell.setValueForCell(first);
    EXPECT_EQ(cell.titleLab()->text(), QStringLiteral("机场接机"));
    EXPECT_EQ(cell.starLab()->text(), QStringLiteral("甲,乙"));
    // Only the date part of holdTime is shown; the time of day is dropped.
    EXPECT_EQ(cell.dateLab()->text(), QStringLiteral("2016-05-01"));
    EXPECT_EQ(cell.addressLab()->text(), QStringLiteral("上海市")); // the city, not the street
    EXPECT_EQ(cell.attentionNumLab()->text(), QStringLiteral("12人想追"));
    const QImage placeholder = ImageLibrary::imageNamed(QLatin1String(StarTrailCell::kPlaceholderImage));
    ASSERT_FALSE(placeholder.isNull());
    // An empty img shows the placeholder. QImage equality also compares the pixel format, so the
    // placeholder is converted to the format of the view's image first.
    EXPECT_EQ(cell.imgView()->image().toImage(), placeholder.convertToFormat(cell.imgView()->image().toImage().format()));

    cell.setValueForCell(second);
    EXPECT_EQ(cell.titleLab()->text(), QString());
    EXPECT_EQ(cell.starLab()->text(), QString());
    EXPECT_EQ(cell.dateLab()->text(), QString());
    EXPECT_EQ(cell.addressLab()->text(), QString());
    EXPECT_EQ(cell.attentionNumLab()->text(), QStringLiteral("(null)人想追"));
}
