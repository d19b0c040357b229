// The star directory's list reader: which bodies it takes and which it leaves to the client's own
// decoding, and for every body it takes the envelope, the headings and the records that the
// client's reading of the same body gives.
#include "content/stars/records/StarModel.h"
#include "stars/directory/StarListReader.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// One row of the table: a raw response body, a label for it, and whether StarListReader::read must
// return an envelope for it rather than an empty optional.
struct Body
{
    const char* name;
    QByteArray text;
    bool taken; // by the reader; otherwise left to the client
};

// Returns `arrays` opening brackets followed by as many closing ones, so nested(3) is "[[[]]]",
// three levels deep. With the envelope as level one, "x" holding nested(1023) reaches 1024 and
// nested(1024) reaches 1025. Inside a star the envelope, the datastr array and the star object
// take three levels, so nested(1021) is the deepest allowed there and nested(1022) is one too
// many.
QByteArray nested(int arrays) { return QByteArray(arrays, '[') + QByteArray(arrays, ']'); }

// Qt's reader refuses a document nested deeper than 1024 levels; the envelope is the first.
const Body kBodies[] = {
    { "a list", R"({"errorcode":0,"message":"","datastr":[{"starInfoId":7,"starName":"林知夏","headImg":"h.png","isAttention":0,
        "attentionedCount":52,"trailCount":"3"},{"starInfoId":8,"starName":"Ada","isAttention":1}]})",
        true },
    { "no stars", R"({"errorcode":0,"datastr":[]})", true },
    { "one star", R"({"datastr":[{"starName":"3号女孩"}]})", true },
    { "loose types", R"({"errorcode":"0","datastr":[{"starInfoId":"9","starName":12,"headImg":[1,{"b":2}],"isAttention":"1abc",
        "attentionedCount":null,"trailCount":true},{"starName":{"x":1},"isAttention":1.5,"trailCount":1e21},
        {"starName":"\u00c9mile","isAttention":false,"starInfoId":-0.5},{"starName":"","isAttention":" 01"},7,"x",[],null,{}]})",
        true },
    { "escapes and repeated keys", R"({"errorcode":0,"datastr":[{"star\u004eame":"\ud83d\ude00Bo","starName":"B\"o\\","isAttention":0,
        "isAttention":1.0},{"starName":"\u0000a"}],"message":"a\nb"})",
        true },
    { "spaces around the texts", "{ \"datastr\" : [ { \"starName\" : \"Ada\"  ,\n\t\"headImg\":\"h.png\"\r\n , \"isAttention\" : \"1\" } ,"
                                 "{\"starName\":\"\" , \"trailCount\":\"a\\\"\" } ] }",
        true },
    { "a text of a raw tab", "{\"datastr\":[{\"starName\":\"A\tb\",\"headImg\":\"\t\"}]}", false },
    { "a refusal carrying a list", R"({"errorcode":5,"message":"服务繁忙","datastr":[{"starName":"Ada"}]})", true },
    { "an expired session carrying a list", R"({"errorcode":1,"errorid":1,"datastr":[{"starName":"Ada"}]})", true },
    { "a list, then an object", R"({"datastr":[{"starName":"Ada"}],"datastr":{"a":1}})", true },
    { "an object, then a list", R"({"datastr":{"a":1},"datastr":[{"starName":"Bo"}]})", true },
    { "nested at the deepest", "{\"x\":" + nested(1023) + ",\"datastr\":[{\"headImg\":" + nested(1021) + "}]}", true },
    { "nested too deep", "{\"x\":" + nested(1024) + ",\"datastr\":[]}", false },
    { "unbalanced, deeper than the deepest", "{\"x\":" + QByteArray(1100, '[') + ",\"datastr\":[]}", false },
    // Found by fuzzing: a field's text followed by a colon, which a pass stepping over the text misses.
    { "a text followed by a colon", R"({"":0,"":"","datastr":[{"":"枥夏","headImg":"":[{""""知夏""]""}],"":[{"":0}],"":9}],"":{"":0}})",
        false },
    { "a star nested too deep", "{\"datastr\":[{\"headImg\":" + nested(1022) + "}]}", false },
    { "a member no star field nested too deep", "{\"datastr\":[{\"x\":" + nested(1022) + "}]}", false },
    { "a bad literal where no field is read", R"({"datastr":[{"x":[1,tru]}]})", false },
    { "a number too small for a double", R"({"datastr":[{"attentionedCount":1e-400}]})", false },
    { "a number too large for a double", R"({"datastr":[{"attentionedCount":1e400}]})", false },
    { "a lone surrogate", R"({"datastr":[{"starName":"\ud800x"}]})", false },
    { "cut off", R"({"errorcode":0,"datastr":[{"starName":"Ada"},{"starName":"B)", false },
    { "something after the object", R"({"datastr":[]} x)", false },
    { "a list at the top", R"([{"starName":"Ada"}])", false },
    { "empty", "", false },
    { "not UTF-8", "{\"datastr\":[{\"starName\":\"\xff\"}]}", false },
};

class StarListReaderTest : public ::testing::TestWithParam<Body>
{
};

// The client's reading is Qt's QJsonDocument parse of the same bytes. A taken body must parse
// there without error and agree with it; a body left to the client must leave the reader holding
// no stars.
TEST_P(StarListReaderTest, TakesABodyAsTheClientReadsItOrLeavesItToTheClient)
{
    const Body& body = GetParam();
    StarListReader stars;
    const std::optional<QJsonObject> read = stars.read(body.text);
    // ASSERT ends the row as soon as the decision differs from the table, so the comparisons below
    // run only on bodies the table marks as taken.
    ASSERT_EQ(read.has_value(), body.taken);
    if (!read) {
        EXPECT_EQ(stars.size(), 0);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    QJsonObject envelope = document.object();
    // Read before datastr is emptied. toArray gives an empty array when datastr is missing or is
    // not an array, so such a body must yield zero stars.
    const QJsonArray elements = envelope.value(QLatin1StringView("datastr")).toArray();
    // The reader's envelope carries an empty array in place of the list of stars, so the parsed
    // envelope is emptied the same way before the comparison. A datastr that is not an array is
    // compared as it stands.
    if (envelope.value(QLatin1StringView("datastr")).isArray())
        envelope.insert(QLatin1StringView("datastr"), QJsonArray());
    EXPECT_EQ(*read, envelope);
    // Every element yields one heading and one record, including elements that are not objects,
    // such as 7, "x", [] and null in the loose-types row.
    ASSERT_EQ(stars.size(), elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        // Each heading's title must equal the one StarModel::headingOf gives for the same element,
        // and each record must equal the one instanceFromDict gives.
        EXPECT_EQ(StarListReader::headingTitle(stars.headingAt(i)), StarModel::headingOf(elements.at(i)));
        EXPECT_EQ(stars.recordAt(i), StarModel::instanceFromDict(elements.at(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, StarListReaderTest, ::testing::ValuesIn(kBodies), RowNamed());

TEST(StarListReader, FilesEachStarByItsFollowFlagAndItsNameAndKeepsItsFieldsInTheirTextForms)
{
    StarListReader stars;
    // The body mixes follow flags that read as 1 or as 0, names of several kinds, a bare number,
    // and a star whose fields are all non-text values.
    ASSERT_TRUE(stars.read(R"({"datastr":[{"starName":"林知夏","isAttention":"1abc"},{"starName":"林知夏","isAttention":1.5},
        {"starName":"林知夏","isAttention":"0"},{"starName":"ada"},{"starName":12},{"starName":"\ud83d\ude00"},{"starName":"Łukasz"},7,
        {"starInfoId":12,"starName":[1],"headImg":null,"attentionedCount":null,"trailCount":true}]})"));
    QStringList titles;
    // One title per element, the bare 7 included. "1abc" and 1.5 both read as integer 1, so they
    // file as followed, while "0" files the same name by its letter. "ada" gives "A", a numeric or
    // emoji name gives "#", and Ł's low byte 0x41 gives "A".
    for (qsizetype i = 0; i < stars.size(); ++i)
        titles << StarListReader::headingTitle(stars.headingAt(i));
    // A flag whose integer value is 1 is followed; an element that is no star has no heading; the
    // low byte of a code unit outside the table is its letter (Ł is U+0141).
    EXPECT_EQ(titles, (QStringList{ "已关注", "已关注", "L", "A", "#", "#", "A", "", "#" }));
    // The ninth element: each field keeps a text form of what was sent rather than the raw JSON
    // value.
    const StarModel loose = stars.recordAt(8);
    EXPECT_EQ(loose.starInfoID, "12");
    // An array name gives a null string, not its JSON text.
    EXPECT_TRUE(loose.starName.isNull());
    EXPECT_TRUE(loose.headImgURL.isNull());
    // A JSON null count becomes the text "<null>", whereas the null headImg above gives a null
    // string.
    EXPECT_EQ(loose.attentionedCount, "<null>");
    // An absent isAttention becomes "(null)", kept apart from the "<null>" of a sent null.
    EXPECT_EQ(loose.isAttention, "(null)");
    // true reads as "1", just as the numeric id 12 reads as "12".
    EXPECT_EQ(loose.trailCount, "1");
    // The bare number 7 gives a default record.
    EXPECT_EQ(stars.recordAt(7), StarModel());
}

} // namespace
