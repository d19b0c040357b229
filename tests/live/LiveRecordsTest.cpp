// The live room's records read from reply objects: texts as the server formats them, breaks
// removed where the room shows the text, and nothing for anything that is not an object.
#include "live/records/ImageTextModel.h"
#include "live/records/LiveDetailModel.h"
#include "live/records/LiveModel.h"
#include "platform/foundation/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses the text and returns its top-level object, or its array for anything else. A text that
// does not parse is neither, so it would come back as an empty array and not as a null value;
// every row in the table below parses.
QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// One row of the table: the reply text, a reader that builds one record type and pulls out one
// field, and the text that field must hold.
struct FieldCase
{
    const char* name;
    const char* input;
    // Every reader returns QString, so numbers and flags are compared as the record keeps them:
    // true is kept as "1" and 12 is kept as "12".
    std::function<QString(const QJsonValue&)> read;
    const char* expected; // nullptr: no value at all
};

// Holds no members of its own and exists only so that each FieldCase row runs as its own named
// test.
class LiveRecordFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

// Rows show that a key sent as a number or as text reads the same, and that flags read as "1" or
// "0". Breaks are removed from titles and video addresses but kept in the city, and a missing key
// reads as the text "(null)". A list gives no value at all. In the rows marked MadeOfBreaks,
// removing the inner "<br/>" leaves a new "<br/>" behind, so the expected text shows that removal
// repeats until none is left.
const FieldCase kFieldCases[] = {
    { "NumberState", R"({"state":1})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).state; }, "1" },
    { "TextState", R"({"state":"1"})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).state; }, "1" },
    { "TrueFlag", R"({"isSubscibe":true})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).isSubscibe; }, "1" },
    { "FalseFlag", R"({"isOverdueTime":false})", [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).isOverdueTime; }, "0" },
    { "TitleBreaks", R"({"title":"周末<br/>见面会"})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).title; }, "周末见面会" },
    { "TitleBreaksMadeOfBreaks", R"({"title":"周末<br<br/>/>见面会<<br/>br/>"})",
        [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).title; }, "周末见面会" },
    { "CityKeepsBreaks", R"({"city":"上海<br/>浦东"})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).city; }, "上海<br/>浦东" },
    { "MissingKey", R"({})", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).startTime; }, "(null)" },
    { "HlsBreaks", R"({"vedioUrlHls":"http://a/<br/>live.m3u8"})",
        [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).vedioUrlHls; }, "http://a/live.m3u8" },
    { "HlsBreaksMadeOfBreaks", R"({"vedioUrlHls":"http://a/<br<br/>/>live.m3u8"})",
        [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).vedioUrlHls; }, "http://a/live.m3u8" },
    { "PlaybackKey", R"({"vedioPlaybackUrl":"http://a/r.m3u8<br/>"})",
        [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).vedioPlaybackURL; }, "http://a/r.m3u8" },
    { "WebpageKey", R"({"vedioWebpageUrl":"w<br/>"})", [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).vedioWebpageUrlIframe; },
        "w" },
    { "ShareKey", R"({"shareUrl":"http://s/1"})", [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).shareURL; }, "http://s/1" },
    { "DetailFillsListFields", R"({"liveInfoId":7,"img":"c.png"})",
        [](const QJsonValue& v) {
            // The detail record also fills the list record's fields, from the server keys
            // liveInfoId and img.
            const LiveDetailModel m = LiveDetailModel::instanceFromDict(v);
            // Joins the two fields with a space so that one comparison checks both: 7 and "c.png"
            // give "7 c.png".
            return m.liveInfoID + QLatin1Char(' ') + m.imgURL;
        },
        "7 c.png" },
    { "CounterNumber", R"({"countFlower":12})", [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).countFlower; }, "12" },
    { "PostWithoutPicture", R"({"imageTextId":3,"title":"a"})", [](const QJsonValue& v) { return ImageTextModel::instanceFromDict(v).imgURL; },
        "(null)" },
    { "PostTitleBreaks", R"({"title":"一<br/>二"})", [](const QJsonValue& v) { return ImageTextModel::instanceFromDict(v).title; }, "一二" },
    { "PostTitleBreaksMadeOfBreaks", R"({"title":"一<br/<br/>>二"})", [](const QJsonValue& v) { return ImageTextModel::instanceFromDict(v).title; },
        "一二" },
    { "PostId", R"({"imageTextId":42})", [](const QJsonValue& v) { return ImageTextModel::instanceFromDict(v).imageTextID; }, "42" },
    { "ListIsNoRoom", R"([{"state":1}])", [](const QJsonValue& v) { return LiveModel::instanceFromDict(v).state; }, nullptr },
    { "ListIsNoDetail", R"([{"vedioUrlHls":"x"}])", [](const QJsonValue& v) { return LiveDetailModel::instanceFromDict(v).vedioUrlHls; }, nullptr },
    { "ListIsNoPost", R"([1])", [](const QJsonValue& v) { return ImageTextModel::instanceFromDict(v).title; }, nullptr },
};

} // namespace

TEST_P(LiveRecordFieldTest, ReadsTheFieldAsTheServerFormatsIt)
{
    const FieldCase& c = GetParam();
    // Turns the row's text into a value, then lets the row's reader build the record and take the
    // field.
    const QString read = c.read(json(c.input));
    // Rows with no expected text are checked with isNull, so an empty text would fail them. Only a
    // non-object input may leave a field with no value.
    if (c.expected)
        EXPECT_EQ(read, QString::fromUtf8(c.expected));
    else
        EXPECT_TRUE(read.isNull()) << read.toStdString();
}

// The fourth argument names each instance after its row, so a failure reports a name such as
// TitleBreaks and not an index.
INSTANTIATE_TEST_SUITE_P(Fields, LiveRecordFieldTest, ::testing::ValuesIn(kFieldCases),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(LiveRecordsTest, CodesOfAnEmptyOrIncompleteRoomReadAsZeroAndFalse)
{
    // A default QJsonValue is not an object, so every field stays null. stateValue then gives 0
    // and flagFromText gives false.
    const LiveDetailModel none = LiveDetailModel::instanceFromDict(QJsonValue());
    EXPECT_EQ(none.stateValue(), 0);
    EXPECT_FALSE(JsonText::flagFromText(none.isOverdueTime));
    // An object that holds only "type" as text. The missing state reads as the text "(null)", and
    // that text still converts to 0, while "1" converts to 1.
    const LiveDetailModel missing = LiveDetailModel::instanceFromDict(json(R"({"type":"1"})"));
    EXPECT_EQ(missing.state, QStringLiteral("(null)"));
    EXPECT_EQ(missing.stateValue(), 0);
    EXPECT_EQ(missing.typeValue(), 1);
    EXPECT_FALSE(JsonText::flagFromText(missing.isSubscibe));
    // A true flag is kept as "1" and reads back as true through flagFromText.
    EXPECT_TRUE(JsonText::flagFromText(LiveModel::instanceFromDict(json(R"({"isSubscibe":true})")).isSubscibe));
}
