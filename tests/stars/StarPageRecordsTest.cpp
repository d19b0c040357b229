// The star page's records: every field holds the JSON value as sent, keys that look alike are not
// taken, anything but an object leaves every field undefined, and the readers the page uses read
// a null as 0 and false.
#include "platform/foundation/JsonText.h"
#include "stars/records/ConcernedStarModel.h"
#include "stars/records/StarAlbumModel.h"
#include "stars/records/StarDetailModel.h"
#include "stars/records/StarFansModel.h"
#include "stars/records/StarVideoSetModel.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Wraps the text in brackets so that a bare value, such as a quoted string, parses as an array
// element, and at(0) takes it back out. Text that does not parse yields an undefined value.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0); }

// Each record read into a map of field name to value, so that one table covers all five.
using Fields = QList<QPair<QString, QJsonValue>>;
using Reader = std::function<Fields(const QJsonValue&)>;

// The names on the left are the record's, not the JSON keys: starInfoId is read into starInfoID
// and headImg into headImgURL.
Fields detail(const QJsonValue& v)
{
    const StarDetailModel r = StarDetailModel::instanceFromDict(v);
    return { { "starInfoID", r.starInfoID }, { "starName", r.starName }, { "headImgURL", r.headImgURL }, { "attentionedCount", r.attentionedCount },
        { "isAttention", r.isAttention } };
}
// isRecommend is filled from the key "recommend", and a key named "isRecommend" is not taken, as
// the two concerned rows show. regionID comes from "regionId".
Fields concerned(const QJsonValue& v)
{
    const ConcernedStarModel r = ConcernedStarModel::instanceFromDict(v);
    return { { "starInfoID", r.starInfoID }, { "starName", r.starName }, { "headImgURL", r.headImgURL }, { "createDate", r.createDate },
        { "isRecommend", r.isRecommend }, { "regionID", r.regionID }, { "sex", r.sex }, { "audio", r.audio } };
}
// labelName comes from "labelNames", imgURL from "img" and imgNum from "num". The singular
// "labelName" key is not read.
Fields album(const QJsonValue& v)
{
    const StarAlbumModel r = StarAlbumModel::instanceFromDict(v);
    return { { "multimediaAlbumID", r.multimediaAlbumID }, { "multimediaAlbumName", r.multimediaAlbumName }, { "labelName", r.labelName },
        { "imgURL", r.imgURL }, { "imgNum", r.imgNum } };
}
// Reads the same label, image and count keys as the album record, with collectionId for the id.
Fields video(const QJsonValue& v)
{
    const StarVideoSetModel r = StarVideoSetModel::instanceFromDict(v);
    return { { "collectionID", r.collectionID }, { "collectionName", r.collectionName }, { "labelName", r.labelName }, { "imgURL", r.imgURL },
        { "imgNum", r.imgNum } };
}
// userID comes from "userInfoId"; a "userId" key is ignored.
Fields fan(const QJsonValue& v)
{
    const StarFansModel r = StarFansModel::instanceFromDict(v);
    return { { "userID", r.userID }, { "nickName", r.nickName }, { "headImgURL", r.headImgURL }, { "focusStatus", r.focusStatus } };
}

// One record check: the reader to apply, the input as JSON text, and the expected fields.
struct RecordRow
{
    const char* name;
    Reader read;
    const char* input;
    // The expected fields as one JSON object; a field left out must stay undefined.
    const char* expected;
};

class StarPageRecordTest : public testing::TestWithParam<RecordRow>
{
};

// The rows show which key each field is read from and which look-alike keys are left alone. An
// array or a text as input leaves every field undefined, hence "{}".
const RecordRow kRows[] = {
    { "detail_as_sent", detail, R"({"starInfoId":42,"starName":"林知夏","headImg":"http://h/1.png","attentionedCount":12,"isAttention":true})",
        R"({"starInfoID":42,"starName":"林知夏","headImgURL":"http://h/1.png","attentionedCount":12,"isAttention":true})" },
    { "detail_texts_stay_texts", detail, R"({"starInfoId":"42","attentionedCount":"5","isAttention":"0","starName":"a<br/>b"})",
        R"({"starInfoID":"42","attentionedCount":"5","isAttention":"0","starName":"a<br/>b"})" },
    { "detail_missing_keys", detail, R"({"starName":"林"})", R"({"starName":"林"})" },
    { "detail_nulls_kept", detail, R"({"attentionedCount":null,"isAttention":null})", R"({"attentionedCount":null,"isAttention":null})" },
    { "detail_from_array", detail, R"([{"starInfoId":1}])", "{}" },
    { "concerned_recommend_key", concerned,
        R"({"starInfoId":7,"recommend":1,"isRecommend":0,"regionId":3,"sex":"女","audio":"a.mp3","createDate":"2026-01-01"})",
        R"({"starInfoID":7,"isRecommend":1,"regionID":3,"sex":"女","audio":"a.mp3","createDate":"2026-01-01"})" },
    { "concerned_isRecommend_alone", concerned, R"({"isRecommend":1})", "{}" },
    { "album_plural_label_key", album, R"({"multimediaAlbumId":9,"multimediaAlbumName":"写真","labelNames":"夏","img":"http://i/a.jpg","num":24})",
        R"({"multimediaAlbumID":9,"multimediaAlbumName":"写真","labelName":"夏","imgURL":"http://i/a.jpg","imgNum":24})" },
    { "album_singular_label_key", album, R"({"labelName":"夏"})", "{}" },
    { "video_plural_label_key", video, R"({"collectionId":"c1","collectionName":"花絮","labelNames":"秋","img":"http://i/v.jpg","num":"3"})",
        R"({"collectionID":"c1","collectionName":"花絮","labelName":"秋","imgURL":"http://i/v.jpg","imgNum":"3"})" },
    { "video_from_text", video, R"("collection")", "{}" },
    { "fan_user_info_key", fan, R"({"userInfoId":"u-9","userId":"x","nickName":"小鱼","headImg":"http://h/f.png","focusStatus":0})",
        R"({"userID":"u-9","nickName":"小鱼","headImgURL":"http://h/f.png","focusStatus":0})" },
    { "fan_user_id_alone", fan, R"({"userId":"x"})", "{}" },
};

// Every field the reader returns is checked. A field named in expected must equal it exactly, type
// included, so the text "42" does not match the number 42. Any other field must be undefined.
TEST_P(StarPageRecordTest, HoldsEveryValueAsSent)
{
    const RecordRow& row = GetParam();
    const QJsonObject expected = json(row.expected).toObject();
    for (const auto& [field, value] : row.read(json(row.input))) {
        SCOPED_TRACE(field.toStdString());
        // On failure the value is printed inside a one-element array, since QJsonDocument
        // serialises only arrays and objects.
        if (expected.contains(field))
            EXPECT_EQ(value, expected.value(field));
        else
            EXPECT_TRUE(value.isUndefined()) << QJsonDocument(QJsonArray{ value }).toJson().toStdString();
    }
}

// rowName<RecordRow> names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Records, StarPageRecordTest, testing::ValuesIn(kRows), rowName<RecordRow>);

// One value for the follow count and what the three JsonText readers must make of it: describe's
// text, the integer and the flag.
struct Reading
{
    const char* name;
    const char* value;
    const char* text;
    qint64 integer;
    bool flag;
};

class StarPageReadingTest : public testing::TestWithParam<Reading>
{
};

// A sent null and a missing key both read as 0 and false, but describe them differently: "<null>"
// against "(null)". The text "false" reads as 0, while the text "1" reads as 1.
const Reading kReadings[] = {
    { "number_12", R"({"v":12})", "12", 12, true },
    { "number_0", R"({"v":0})", "0", 0, false },
    { "text_1", R"({"v":"1"})", "1", 1, true },
    { "text_false", R"({"v":"false"})", "false", 0, false },
    { "true", R"({"v":true})", "1", 1, true },
    { "null", R"({"v":null})", "<null>", 0, false },
    { "missing", R"({})", "(null)", 0, false },
};

TEST_P(StarPageReadingTest, TheFollowFieldsReadNullAsZeroAndFalse)
{
    const QJsonObject object = json(GetParam().value).toObject();
    // The value passes through a StarDetailModel's attentionedCount, so the readers see it as the
    // record holds it. For the missing row, object.value("v") is undefined.
    const StarDetailModel star = StarDetailModel::instanceFromDict(QJsonObject{ { "attentionedCount", object.value("v") } });
    // Only a row that sends v checks its own text; the missing row is held to "(null)".
    if (object.contains("v"))
        EXPECT_EQ(JsonText::describe(star.attentionedCount), GetParam().text);
    else
        EXPECT_EQ(JsonText::describe(star.attentionedCount), "(null)");
    // In every row the flag is true exactly when the integer is nonzero.
    EXPECT_EQ(JsonText::integer(star.attentionedCount), GetParam().integer);
    EXPECT_EQ(JsonText::flag(star.attentionedCount), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Values, StarPageReadingTest, testing::ValuesIn(kReadings), rowName<Reading>);

} // namespace
