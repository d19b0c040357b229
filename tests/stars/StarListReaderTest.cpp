// The star directory's list reply read from its bytes: the verdict on the body as JSON, the
// envelope, and for every element the heading it is filed under and the record it reads into, each
// checked against what it should be and against what Qt's parsed document gives.
#include "stars/directory/StarListReader.h"
#include "core/network/ApiReply.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct ListRow
{
    const char* name;
    QByteArray body;
    bool json;
    bool object;
    // The headings of datastr's elements, "|" between them; nullptr: no list.
    const char* headings;
};

// A star holding lists nested so that the document is `depth` levels deep.
QByteArray nested(int depth)
{
    return QByteArray(R"({"datastr":[{"starName":"Ada","isAttention":0,"x":)") + QByteArray(depth - 3, '[') + QByteArray(depth - 3, ']') + "}]}";
}

const char kStar[] = R"({"starInfoId":1,"starName":"Ada","isAttention":0})";

const ListRow kListRows[] = {
    { "a plain list",
        R"({"errorcode":0,"message":"","datastr":[{"starName":"林知夏","isAttention":0},{"starName":"Bo","isAttention":1},{"starName":"3号","isAttention":0}]})",
        true, true, "L|已关注|#" },
    { "escapes in names",
        R"({"datastr":[{"starName":"\u6797知夏","isAttention":0},{"starName":"\"Ada\"","isAttention":0},{"starName":"\\n","isAttention":0},{"starName":"\/x","isAttention":0}]})",
        true, true, "L|#|#|#" },
    { "surrogate pairs and a lone surrogate",
        R"({"datastr":[{"starName":"\ud83d\ude00Ada","isAttention":0},{"starName":"\ud83dAda","isAttention":0},{"starName":"😀","isAttention":0}]})",
        true, true, "#|#|#" },
    { "nested objects and lists inside a star",
        R"({"datastr":[{"x":{"starName":"Zed","isAttention":1},"starName":"Bob","isAttention":0,"y":[1,{"starName":"Cy","a":[[]]}]}]})", true, true,
        "B" },
    { "follow flags of every type",
        R"({"datastr":[{"starName":"Ada","isAttention":1.0},{"starName":"Ada","isAttention":true},{"starName":"Ada","isAttention":"1"},{"starName":"Ada","isAttention":2},{"starName":"Ada","isAttention":-0},{"starName":"Ada"},{"starName":"Ada","isAttention":null},{"starName":"Ada","isAttention":[1]},{"starName":"Ada","isAttention":" 1"},{"starName":"Ada","isAttention":1e0},{"starName":"Ada","isAttention":false}]})",
        true, true, "已关注|已关注|已关注|A|A|A|A|A|已关注|已关注|A" },
    { "names of other types",
        R"({"datastr":[{"starName":7,"isAttention":0},{"starName":null,"isAttention":0},{"starName":{"a":"Z"},"isAttention":0},{"isAttention":0},{"starName":"","isAttention":0},{"starName":true,"isAttention":0}]})",
        true, true, "#|#|#|#|#|#" },
    { "whitespace everywhere",
        "\xef\xbb\xbf \n{\t\"datastr\" : [ {\"isAttention\" : 1 , \"starName\" : \"Ada\" } ,\r\n{ \"starName\":\"Bo\" ,\"isAttention\":0 } ] , "
        "\"errorcode\" : 0 }\r\n",
        true, true, "已关注|B" },
    { "a name given twice keeps the last",
        R"({"datastr":[{"starName":"Ada","starName":"Bob","isAttention":0},{"isAttention":1,"isAttention":0,"starName":"Cy"},{"star\u004eame":"Dee","starName":"Eve","isAttention":0},{"starName":"Eve","star\u004eame":"Dee","isAttention":0}]})",
        true, true, "B|C|E|D" },
    { "a list given twice keeps the last",
        R"({"datastr":[{"starName":"Ada","isAttention":0}],"errorcode":0,"datastr":[{"starName":"Bob","isAttention":0},{"starName":"Cy","isAttention":0}]})",
        true, true, "B|C" },
    { "a list replaced by a later null", R"({"datastr":[{"starName":"Ada","isAttention":0}],"datastr":null})", true, true, nullptr },
    { "a list under an escaped key", R"({"data\u0073tr":[{"starName":"Ada","isAttention":0}]})", true, true, "A" },
    { "elements that are no objects", R"({"datastr":[1,"Ada",null,[{"starName":"Ada"}],true,{"starName":"Ada","isAttention":0}]})", true, true,
        "|||||A" },
    { "an empty list", R"({"errorcode":0,"datastr":[]})", true, true, "" },
    { "one star", QByteArray("{\"errorcode\":0,\"datastr\":[") + kStar + "]}", true, true, "A" },
    { "a refusal by number with its list", R"({"errorcode":3,"message":"稍后","datastr":[{"starName":"Bo","isAttention":1}]})", true, true,
        "已关注" },
    { "an expired session by errorcode", R"({"errorcode":1,"datastr":[{"starName":"Ada","isAttention":0}]})", true, true, "A" },
    { "no list", R"({"errorcode":0,"message":"ok"})", true, true, nullptr },
    { "a list that is an object", R"({"datastr":{"0":{"starName":"Ada"}}})", true, true, nullptr },
    { "a refusal with its list", R"({"errorcode":"5","message":"服务繁忙","datastr":[{"starName":"Ada","isAttention":0}]})", true, true, "A" },
    { "an expired session", R"({"errorid":1,"datastr":[{"starName":"Ada","isAttention":0}]})", true, true, "A" },
    { "not JSON", "not JSON", false, false, nullptr },
    { "truncated", R"({"errorcode":0,"datastr":[{"starName":"Ada","isAttention":0},{"starName":"B)", false, false, nullptr },
    { "a list at the top", QByteArray("[") + kStar + "]", true, false, nullptr },
    { "a text at the top", R"("datastr")", false, false, nullptr },
    { "a number at the top", "1", false, false, nullptr },
    { "nothing", "", false, false, nullptr },
    { "a byte order mark alone", "\xef\xbb\xbf", false, false, nullptr },
    { "garbage after the document", QByteArray("{\"datastr\":[") + kStar + "]}x", false, false, nullptr },
    { "a comma before the end of a list", QByteArray("{\"datastr\":[") + kStar + ",]}", false, false, nullptr },
    { "a comma before the end of an object", R"({"datastr":[{"starName":"Ada","isAttention":0,}]})", false, false, nullptr },
    { "a missing colon", R"({"datastr":[{"starName" "Ada"}]})", false, false, nullptr },
    { "a short literal", R"({"datastr":[nul]})", false, false, nullptr },
    { "1,024 levels deep", nested(1024), true, true, "A" },
    { "1,025 levels deep", nested(1025), false, false, nullptr },
    { "a broken UTF-8 name", "{\"datastr\":[{\"starName\":\"\xc3\x28\",\"isAttention\":0}]}", false, false, nullptr },
    { "an overlong UTF-8 name", "{\"datastr\":[{\"starName\":\"\xc0\xaf\",\"isAttention\":0}]}", false, false, nullptr },
    { "a surrogate in UTF-8", "{\"datastr\":[{\"starName\":\"\xed\xa0\x80\",\"isAttention\":0}]}", false, false, nullptr },
    { "a noncharacter and a control character", "{\"datastr\":[{\"starName\":\"\xef\xbf\xbe\x01\",\"isAttention\":0}]}", true, true, "#" },
    { "any escaped character stands for itself", R"({"datastr":[{"starName":"\Ada","isAttention":0}]})", true, true, "A" },
    { "a short unicode escape", R"({"datastr":[{"starName":"\u12","isAttention":0}]})", false, false, nullptr },
    { "an escaped UTF-8 lead byte", "{\"datastr\":[{\"starName\":\"\\\xc3\xa9\",\"isAttention\":0}]}", false, false, nullptr },
    { "numbers Qt's reader takes",
        R"({"datastr":[{"a":1.,"b":.5,"c":-.5,"d":0.e1,"e":12345678901234567890,"f":-0,"starName":"Ada","isAttention":0}]})", true, true, "A" },
    { "a number out of range", R"({"datastr":[{"a":1e999,"starName":"Ada","isAttention":0}]})", false, false, nullptr },
    { "a number without exponent digits", R"({"datastr":[{"a":1e,"starName":"Ada","isAttention":0}]})", false, false, nullptr },
    { "a minus alone", R"({"datastr":[{"a":-,"starName":"Ada","isAttention":0}]})", false, false, nullptr },
    { "a leading zero", R"({"datastr":[{"a":01,"starName":"Ada","isAttention":0}]})", false, false, nullptr },
    { "a plus sign", R"({"datastr":[{"a":+1,"starName":"Ada","isAttention":0}]})", false, false, nullptr },
};

class StarListReaderTest : public testing::TestWithParam<ListRow>
{
};

TEST_P(StarListReaderTest, ReadsWhatQtsDocumentHolds)
{
    const ListRow& row = GetParam();
    const StarListReader reply = StarListReader::read(row.body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(row.body, &error);

    const bool json = reply.body() != StarListReader::Body::NotJson;
    EXPECT_EQ(json, row.json);
    EXPECT_EQ(json, error.error == QJsonParseError::NoError);
    EXPECT_EQ(reply.body() == StarListReader::Body::Object, row.object);
    if (!json) {
        EXPECT_EQ(reply.parseError().error, error.error);
        EXPECT_EQ(reply.parseError().errorString(), error.errorString());
    }
    if (!row.object)
        return;

    const QJsonObject whole = document.object();
    const ApiReply expected = ApiReply::fromEnvelope(whole);
    const ApiReply read = ApiReply::fromEnvelope(reply.envelope());
    EXPECT_EQ(read.code(), expected.code());
    EXPECT_EQ(read.errorid(), expected.errorid());
    EXPECT_EQ(read.message(), expected.message());
    EXPECT_EQ(ApiReply::reportsExpiredSession(reply.envelope()), ApiReply::reportsExpiredSession(whole));
    EXPECT_EQ(read.list().has_value(), expected.list().has_value());

    const QJsonValue list = whole.value(QStringLiteral("datastr"));
    ASSERT_EQ(reply.hasList(), row.headings != nullptr);
    ASSERT_EQ(reply.hasList(), list.isArray());
    if (!reply.hasList())
        return;
    const QStringList headings = QString::fromUtf8(row.headings).split(QLatin1Char('|'));
    ASSERT_EQ(reply.size(), list.toArray().size());
    ASSERT_EQ(reply.size(), QByteArray(row.headings).isEmpty() ? 0 : headings.size());
    for (qsizetype i = 0; i < reply.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonValue element = list.toArray().at(i);
        EXPECT_EQ(reply.headings().at(i), headings.at(i));
        EXPECT_EQ(reply.headings().at(i), StarModel::headingOf(element));
        EXPECT_EQ(reply.recordAt(i), StarModel::instanceFromDict(element));
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, StarListReaderTest, testing::ValuesIn(kListRows), rowName<ListRow>);

TEST(StarListReaderRecordTest, ARecordIsTheWholeElementWithEveryField)
{
    const StarListReader reply = StarListReader::read(
        R"({"datastr":[{"starInfoId":42,"starName":"苏亦辰","headImg":"http://h/a.png","attentionedCount":1200,"isAttention":1,"trailCount":"3","x":[{}]}]})");
    ASSERT_EQ(reply.size(), 1);
    const StarModel star = reply.recordAt(0);
    EXPECT_EQ(star.starInfoID, "42");
    EXPECT_EQ(star.starName, "苏亦辰");
    EXPECT_EQ(star.headImgURL, "http://h/a.png");
    EXPECT_EQ(star.attentionedCount, "1200");
    EXPECT_EQ(star.isAttention, "1");
    EXPECT_EQ(star.trailCount, "3");
    EXPECT_EQ(star.nameFirstLetter, "已关注");
}

} // namespace
