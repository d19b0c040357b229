/*
 * Builds recommendation records from JSON and checks how they read their fields, choose a picture
 * for the screen height, and turn values of any JSON type into text. One advertisement fixture
 * drives a suite parameterised by screen height and the plain field tests. A second suite varies
 * the JSON types of the routing fields. Other inputs that are not objects, or that carry no
 * picture list, must leave nothing to show.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/records/RecommendModel.h"
#include "support/ScreenSize.h"

namespace {

// Parses the text and returns its top-level object, so text that does not parse as an object gives
// an empty object.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// The list holds two 960-high pictures, the second with type and height as strings and no width,
// then a non-object entry, then one 1136-high picture, so both the picture choice and tolerance of
// mixed value types are exercised.
const char* kAdvertisement = R"({"id":"r1","title":"新片首映","image":"i","relevanceType":"4","relevanceId":"9","relevanceUrl":"http://x/",
    "holdTime":5,"adImageList":[{"url":"a960","type":1,"width":640,"height":960},{"url":"b960","type":"1","height":"960"},
    "not an object",{"url":"c1136","type":0,"height":1136}]})";

struct ScreenCase
{
    // Screen height in points; the case name is built from its integer part.
    double height;
    const char* expectedPicture;
};

class RecommendModelScreenTest : public ::testing::TestWithParam<ScreenCase>
{
protected:
    // The width stays 320 in every case; only the height comes from the parameter.
    ScreenSize screen{ 320, GetParam().height };
};

} // namespace

// Heights of 480 and 500 expect b960, the later of the two 960 pictures, and 568 and above expect
// c1136, so among pictures made for one height the last in the list wins.
TEST_P(RecommendModelScreenTest, ChoosesTheLastPictureMadeForTheScreenHeight)
{
    const RecommendModel model = RecommendModel::instanceFromDict(json(kAdvertisement));
    ASSERT_TRUE(model.currentAdImgModel.has_value());
    EXPECT_EQ(model.currentAdImgModel->imgURL, QString::fromLatin1(GetParam().expectedPicture));
}

INSTANTIATE_TEST_SUITE_P(Heights, RecommendModelScreenTest,
    ::testing::Values(
        ScreenCase{ 480, "b960" }, ScreenCase{ 500, "b960" }, ScreenCase{ 568, "c1136" }, ScreenCase{ 667, "c1136" }, ScreenCase{ 736, "c1136" }),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return "Height" + std::to_string(int(info.param.height)); });

TEST(RecommendModelTest, FieldsListAndBottomPicture)
{
    const RecommendModel model = RecommendModel::instanceFromDict(json(kAdvertisement));
    EXPECT_EQ(model.recommendID, QStringLiteral("r1"));
    EXPECT_EQ(model.relevanceType, QStringLiteral("4"));
    EXPECT_EQ(model.relevanceURL, QStringLiteral("http://x/"));
    // An absent isJump is expected to read as the literal text "(null)", not as an empty or null
    // string.
    EXPECT_EQ(model.isJump, QStringLiteral("(null)"));
    // holdTime arrives as the number 5 and must read back as text.
    EXPECT_EQ(model.holdTime, QStringLiteral("5"));
    ASSERT_EQ(model.adImgAry.size(), 4); // the element that is not an object is kept as an empty picture
    EXPECT_TRUE(model.adImgAry[2].imgURL.isNull());
    // Width arrives as the number 640 and is kept as text; the second picture has no width at all.
    EXPECT_EQ(model.adImgAry[0].width, QStringLiteral("640"));
    ASSERT_TRUE(model.bottomAdImgModel.has_value());
    // The bottom picture is expected to be b960, the last 960-high entry in the list.
    EXPECT_EQ(model.bottomAdImgModel->imgURL, QStringLiteral("b960"));
}

TEST(RecommendModelTest, NoListOrNoObjectLeavesNothingToShow)
{
    // A picture list that is a string, not an array, gives no pictures and no current picture.
    const RecommendModel noList = RecommendModel::instanceFromDict(json(R"({"adImageList":"x"})"));
    EXPECT_TRUE(noList.adImgAry.isEmpty());
    EXPECT_FALSE(noList.currentAdImgModel.has_value());
    // A top-level value that is not an object leaves every field null and no bottom picture.
    const RecommendModel empty = RecommendModel::instanceFromDict(QJsonValue(QStringLiteral("x")));
    EXPECT_TRUE(empty.relevanceType.isNull());
    EXPECT_FALSE(empty.bottomAdImgModel.has_value());
}

namespace {

struct TextCase
{
    const char* name;
    const char* json;
    const char* relevanceType;
    const char* relevanceID;
    const char* title;
};

class RecommendModelTextTest : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

// A recommendation keeps its values as the texts they were sent as, so a kind sent as a number
// routes as the same kind sent as text.
TEST_P(RecommendModelTextTest, KeepsItsValuesAsText)
{
    const TextCase& c = GetParam();
    const RecommendModel model = RecommendModel::instanceFromDict(json(c.json));
    EXPECT_EQ(model.relevanceType, QString::fromUtf8(c.relevanceType));
    EXPECT_EQ(model.relevanceID, QString::fromUtf8(c.relevanceID));
    EXPECT_EQ(model.title, QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecommendModelTextTest,
    ::testing::Values(TextCase{ "Texts", R"({"relevanceType":"6","relevanceId":"0042","title":"直播"})", "6", "0042", "直播" },
        TextCase{ "Numbers", R"({"relevanceType":6,"relevanceId":4004,"title":2026})", "6", "4004", "2026" },
        TextCase{ "Booleans", R"({"relevanceType":true,"relevanceId":false})", "1", "0", "" },
        TextCase{ "NullsAndObjects", R"({"relevanceType":null,"relevanceId":{"a":1},"title":["x"]})", "", "", "" }),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
