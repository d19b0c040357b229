// The star and highlight records read from the server's JSON: every field in its stored form for
// texts, numbers, truth values, nulls, wrong types and missing keys, and the group letter a star
// falls under.
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A JSON text as the server would send it; a bare value (a text, a number) is read as well.
QJsonValue json(const char* text)
{
    // QJsonDocument parses only an object or an array at the top level, so the text is wrapped in
    // an array and its one element is taken. A bare "7" becomes the number 7 and "null" a null
    // value. Text that fails to parse leaves an empty array, whose at(0) gives an undefined value.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

// An expected field: a text, or nothing at all (a null text).
struct Field
{
    // Left as nullptr, the field expects a null QString, and the isNull check then rejects an
    // empty string; { "" } expects an empty text instead.
    const char* text = nullptr;
    bool isNull() const { return text == nullptr; }
};
constexpr Field none{};

void expectField(const QString& actual, Field expected, const char* field)
{
    // One row checks many fields against the same expectations, so the trace adds this field's
    // name to every failure raised in this call.
    SCOPED_TRACE(field);
    if (expected.isNull())
        EXPECT_TRUE(actual.isNull()) << actual.toStdString();
    else
        EXPECT_EQ(actual, QString::fromUtf8(expected.text));
}

// ---- StarModel ---------------------------------------------------------------------------------

struct StarRow
{
    const char* name;
    const char* input;
    // Each Field is the stored form of one record field; none means the field must stay a null
    // QString.
    Field starInfoID, starName, headImgURL, attentionedCount, isAttention, trailCount, nameFirstLetter;
};

class StarModelTest : public testing::TestWithParam<StarRow>
{
};

// A JSON null is stored as "<null>" and an absent key as "(null)". Numbers and booleans are stored
// as their text, with "1" or "0" for true or false. A non-object input leaves every field null,
// the group letter included. In "wrong types", starInfoID keeps an array as its compact JSON text
// while starName and headImgURL stay null.
const StarRow kStarRows[] = {
    { "every key as text",
        R"({"starInfoId":"42","starName":"Ada","headImg":"http://h/a.png","attentionedCount":"7","isAttention":"0","trailCount":"3"})", { "42" },
        { "Ada" }, { "http://h/a.png" }, { "7" }, { "0" }, { "3" }, { "A" } },
    { "numbers", R"({"starInfoId":42,"starName":7,"headImg":"","attentionedCount":1200,"isAttention":0,"trailCount":5.5})", { "42" }, { "7" }, { "" },
        { "1200" }, { "0" }, { "5.5" }, { "#" } },
    { "truth values", R"({"starInfoId":true,"starName":"eve","attentionedCount":false,"isAttention":true,"trailCount":false})", { "1" }, { "eve" },
        none, { "0" }, { "1" }, { "0" }, { "已关注" } },
    { "nulls", R"({"starInfoId":null,"starName":null,"headImg":null,"attentionedCount":null,"isAttention":null,"trailCount":null})", { "<null>" },
        none, none, { "<null>" }, { "<null>" }, { "<null>" }, { "#" } },
    { "missing keys", "{}", { "(null)" }, none, none, { "(null)" }, { "(null)" }, { "(null)" }, { "#" } },
    { "wrong types", R"({"starInfoId":[1,2],"starName":["Ada"],"headImg":{"u":1},"isAttention":"yes"})", { "[1,2]" }, none, none, { "(null)" },
        { "yes" }, { "(null)" }, { "#" } },
    { "an array", R"([{"starInfoId":1}])", none, none, none, none, none, none, none },
    { "a text", R"("star")", none, none, none, none, none, none, none },
    { "a number", "7", none, none, none, none, none, none, none },
    { "null", "null", none, none, none, none, none, none, none },
};

TEST_P(StarModelTest, StoresEveryFieldInItsForm)
{
    const StarRow& row = GetParam();
    // The input goes through json(), so arrays, texts, numbers and null reach instanceFromDict as
    // they would from a reply, not only objects.
    const StarModel star = StarModel::instanceFromDict(json(row.input));
    expectField(star.starInfoID, row.starInfoID, "starInfoID");
    expectField(star.starName, row.starName, "starName");
    expectField(star.headImgURL, row.headImgURL, "headImgURL");
    expectField(star.attentionedCount, row.attentionedCount, "attentionedCount");
    expectField(star.isAttention, row.isAttention, "isAttention");
    expectField(star.trailCount, row.trailCount, "trailCount");
    // nameFirstLetter is derived, not read. In "truth values", isAttention is true, so the star
    // gets the followed group even though "eve" starts with a latin letter.
    expectField(star.nameFirstLetter, row.nameFirstLetter, "nameFirstLetter");
}

INSTANTIATE_TEST_SUITE_P(Inputs, StarModelTest, testing::ValuesIn(kStarRows), rowName<StarRow>);

struct LetterRow
{
    const char* name;
    // Unlike StarRow, the input is built directly as a QJsonObject, so each row tests only how the
    // name and the follow state choose the group.
    QJsonObject input;
    const char* letter;
};

class StarLetterTest : public testing::TestWithParam<LetterRow>
{
};

// A name starting with a latin letter maps to that letter in upper case. Digits, signs, a leading
// blank, and an empty or absent name give "#". A follow state of 1, as a number or as text ("1",
// "01"), puts the star in the followed group whatever its name, while 0, 2 or "true" do not.
// Worked: 0x3042 & 0xFF is 0x42, the code of 'B'; 0x3000 & 0xFF is 0, no letter, so "#".
const LetterRow kLetterRows[] = {
    { "lower case latin", { { "starName", "eason" } }, "E" },
    { "upper case latin", { { "starName", "Eason" } }, "E" },
    { "latin z", { { "starName", "zoe" } }, "Z" },
    { "a digit", { { "starName", "5566" } }, "#" },
    { "a sign", { { "starName", "+ada" } }, "#" },
    { "a blank", { { "starName", " ada" } }, "#" },
    { "just past the ideographs", { { "starName", QString(QChar(0x9FA6)) + "甲" } }, "#" },
    // Outside the ideographs the low eight bits of the first unit count: hiragana あ is 0x3042.
    { "hiragana a", { { "starName", QString(QChar(0x3042)) } }, "B" },
    { "a unit whose low bits are zero", { { "starName", QString(QChar(0x3000)) } }, "#" },
    { "an empty name", { { "starName", "" } }, "#" },
    { "no name", {}, "#" },
    { "followed", { { "starName", "ada" }, { "isAttention", 1 } }, "已关注" },
    { "followed as text", { { "starName", "5566" }, { "isAttention", "1" } }, "已关注" },
    { "followed with leading zeros", { { "starName", "ada" }, { "isAttention", "01" } }, "已关注" },
    { "not followed", { { "starName", "ada" }, { "isAttention", 0 } }, "A" },
    { "follow code 2", { { "starName", "ada" }, { "isAttention", 2 } }, "A" },
    { "follow code as a word", { { "starName", "ada" }, { "isAttention", "true" } }, "A" },
};

TEST_P(StarLetterTest, FilesTheStarUnderItsGroup)
{
    const LetterRow& row = GetParam();
    EXPECT_EQ(StarModel::instanceFromDict(row.input).nameFirstLetter, QString::fromUtf8(row.letter));
}

INSTANTIATE_TEST_SUITE_P(Names, StarLetterTest, testing::ValuesIn(kLetterRows), rowName<LetterRow>);

// ---- HighlightsModel ---------------------------------------------------------------------------

struct HighlightRow
{
    const char* name;
    const char* input;
    Field unionID, unionType, itemID, videoURL, imgURL, isPlay;
    // The expected result of the derived isPicture(), not a stored field.
    bool isPicture;
};

class HighlightsModelTest : public testing::TestWithParam<HighlightRow>
{
};

// When starTrailId is present it fills itemID over actId ("2001", not 5). Without it, actId is
// used ("a-7"). A null starTrailId gives "<null>" and does not fall back to actId. The text "1",
// the numbers 1 and 2, and true count as a picture; "0", 0, false, "", null, an absent key and an
// object do not.
const HighlightRow kHighlightRows[] = {
    { "a trail picture", R"({"unionId":9,"unionType":"1","starTrailId":2001,"actId":5,"video":"","img":"http://h/i.png","isPlay":0})", { "9" },
        { "1" }, { "2001" }, { "" }, { "http://h/i.png" }, { "0" }, true },
    { "an activity video", R"({"unionId":"10","unionType":0,"actId":"a-7","video":"http://h/v.mp4","img":"http://h/v.png","isPlay":"1"})", { "10" },
        { "0" }, { "a-7" }, { "http://h/v.mp4" }, { "http://h/v.png" }, { "1" }, false },
    { "a trail id that is null", R"({"starTrailId":null,"actId":5})", { "(null)" }, none, { "<null>" }, none, none, { "(null)" }, false },
    { "kind as a number", R"({"unionType":2})", { "(null)" }, { "2" }, { "(null)" }, none, none, { "(null)" }, true },
    { "kind as true", R"({"unionType":true})", { "(null)" }, { "1" }, { "(null)" }, none, none, { "(null)" }, true },
    { "kind as false", R"({"unionType":false})", { "(null)" }, { "0" }, { "(null)" }, none, none, { "(null)" }, false },
    { "kind empty", R"({"unionType":""})", { "(null)" }, { "" }, { "(null)" }, none, none, { "(null)" }, false },
    { "kind null", R"({"unionType":null})", { "(null)" }, none, { "(null)" }, none, none, { "(null)" }, false },
    { "wrong types", R"({"unionId":[1],"unionType":{"a":1},"video":[],"img":7,"isPlay":true})", { "[1]" }, none, { "(null)" }, none, { "7" }, { "1" },
        false },
    { "missing keys", "{}", { "(null)" }, none, { "(null)" }, none, none, { "(null)" }, false },
    { "an array", R"([{"unionId":1}])", none, none, none, none, none, none, false },
    { "a text", R"("img")", none, none, none, none, none, none, false },
};

TEST_P(HighlightsModelTest, StoresEveryFieldInItsForm)
{
    const HighlightRow& row = GetParam();
    const HighlightsModel highlight = HighlightsModel::instanceFromDict(json(row.input));
    expectField(highlight.unionID, row.unionID, "unionID");
    expectField(highlight.unionType, row.unionType, "unionType");
    expectField(highlight.itemID, row.itemID, "itemID");
    expectField(highlight.videoURL, row.videoURL, "videoURL");
    expectField(highlight.imgURL, row.imgURL, "imgURL");
    expectField(highlight.isPlay, row.isPlay, "isPlay");
    // unionType alone does not show the outcome: "kind as a number" stores "2" and still counts as
    // a picture.
    EXPECT_EQ(highlight.isPicture(), row.isPicture);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HighlightsModelTest, testing::ValuesIn(kHighlightRows), rowName<HighlightRow>);

} // namespace
