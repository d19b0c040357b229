// The lighter star record: its fields in their stored forms and the group it files a star under,
// the name's first Latin character with no "#" step, or "已关注" for a followed star.
#include "content/stars/records/AllStarModel.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue json(const char* text)
{
    // Wraps the text in brackets and takes the array's first element, so a bare value such as "3",
    // "null" or a quoted string comes back as a QJsonValue like an object does, since
    // QJsonDocument::fromJson reads only an object or an array at the top.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// One case of the parameterised test: a JSON input and the stored text each field must hold, where
// a null pointer asks for a null QString rather than an empty one.
struct AllStarRow
{
    const char* name;
    const char* json;
    const char* headImgUrl; // null: no value
    const char* starName;   // null: no value
    const char* isAttention;
    const char* nameFirstLetter;
};

class AllStarModelTest : public testing::TestWithParam<AllStarRow>
{
};

// A missing isAttention is kept as the text "(null)", and numbers are kept as text. The group is
// the upper-cased first Latin letter ("张三" gives "Z", "eason" gives "E"). A digit or sign stays as
// it is. An isAttention of 1, as a number or as "1", replaces the letter with "已关注". No name gives
// an empty group.
const AllStarRow kRows[] = {
    { "an ideograph", R"({"headImg":"http://h/1.png","starName":"张三","isAttention":0})", "http://h/1.png", "张三", "0", "Z" },
    { "another ideograph", R"({"starName":"王五","isAttention":2})", nullptr, "王五", "2", "W" },
    { "a lower-case latin letter", R"({"starName":"eason"})", nullptr, "eason", "(null)", "E" },
    { "a digit is kept", R"({"starName":"5566"})", nullptr, "5566", "(null)", "5" },
    { "a sign is kept", R"({"starName":"#tag"})", nullptr, "#tag", "(null)", "#" },
    { "followed", R"({"starName":"5566","isAttention":1})", nullptr, "5566", "1", "已关注" },
    { "followed as text", R"({"starName":"张三","isAttention":"1"})", nullptr, "张三", "1", "已关注" },
    { "no name", R"({"isAttention":0})", nullptr, nullptr, "0", "" },
};

// Turns a null pointer into QString(), so an absent expectation compares as null and not as "".
QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

} // namespace

TEST_P(AllStarModelTest, StoresEveryFieldAndFilesTheStarUnderItsGroup)
{
    const AllStarRow& row = GetParam();
    const AllStarModel star = AllStarModel::instanceFromDic(json(row.json));
    EXPECT_EQ(star.headImgUrl, text(row.headImgUrl));
    // QString() and QString("") compare equal, so this line alone tells a missing head image from
    // an empty one.
    EXPECT_EQ(star.headImgUrl.isNull(), row.headImgUrl == nullptr);
    EXPECT_EQ(star.starName, text(row.starName));
    EXPECT_EQ(star.isAttention, text(row.isAttention));
    EXPECT_EQ(star.nameFirstLetter, text(row.nameFirstLetter));
}

INSTANTIATE_TEST_SUITE_P(Inputs, AllStarModelTest, testing::ValuesIn(kRows), RowNamed());

TEST(AllStarModelRecordTest, AnythingButAnObjectLeavesEveryFieldEmpty)
{
    // An array, a string, a number and null must each give a default-constructed record, compared
    // field by field through ==.
    for (const char* input : { R"([{"starName":"张三"}])", R"("张三")", "3", "null" }) {
        SCOPED_TRACE(input);
        EXPECT_EQ(AllStarModel::instanceFromDic(json(input)), AllStarModel());
    }
}
