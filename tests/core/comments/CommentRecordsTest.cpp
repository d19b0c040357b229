// The comment record and the live comment record, field by field, as the replies deliver them.
#include "core/comments/CommentModel.h"
#include "core/records/BarrageModel.h"
#include "support/RowName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses the text and returns its top object as a JSON value; every row here is a well-formed
// object.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// A named row of JSON text and the eight fields expected from it, in fieldsOf order.
struct CommentRow
{
    std::string name;
    const char* json;
    // userQueID, userID, actID, content, type, createDate, nickName, headImgURL; a null text
    // (QString()) where the field has no value.
    std::array<QString, 8> fields;
};

// Collects the eight text fields in the order CommentRow::fields lists them.
std::array<QString, 8> fieldsOf(const CommentModel& m)
{
    return { m.userQueID, m.userID, m.actID, m.content, m.type, m.createDate, m.nickName, m.headImgURL };
}

class CommentModelFields : public ::testing::TestWithParam<CommentRow>
{
};

TEST_P(CommentModelFields, ReadFromOneObject)
{
    const CommentRow& row = GetParam();
    const std::array<QString, 8> read = fieldsOf(CommentModel::instanceFromDict(json(row.json)));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], row.fields[i]) << "field " << i;
        // Checked separately because QString treats a null and an empty text as equal; this tells
        // a missing value from an empty one.
        EXPECT_EQ(read[i].isNull(), row.fields[i].isNull()) << "field " << i;
    }
}

// A null text, expected wherever the record leaves a field without a value.
const QString kNone;

// Numbers become their decimal text (3.5 stays "3.5"), and true and false become "1" and "0".
// Arrays and objects give no value. Only the first id field reads "(null)" when missing and
// "<null>" when JSON null. The line break tag stays in this record's content.
INSTANTIATE_TEST_SUITE_P(CommentRecord, CommentModelFields,
    ::testing::Values(CommentRow{ "all texts",
                          R"({"userQueId":"q1","userId":"u1","actId":"a1","content":"好<br/>看","type":"1","createDate":"2016-05-01 10:00",
                       "nickName":"Ann","headImg":"http://h/1.png"})",
                          { "q1", "u1", "a1", "好<br/>看", "1", "2016-05-01 10:00", "Ann", "http://h/1.png" } },
        CommentRow{ "numbers as texts", R"({"userQueId":1024,"userId":7,"actId":3.5,"type":2,"content":"x"})",
            { "1024", "7", "3.5", "x", "2", kNone, kNone, kNone } },
        CommentRow{ "missing keys: the id reads (null), the rest nothing", R"({"content":"只有内容"})",
            { "(null)", kNone, kNone, "只有内容", kNone, kNone, kNone, kNone } },
        CommentRow{ "nulls", R"({"userQueId":null,"userId":null,"nickName":null,"content":null})",
            { "<null>", kNone, kNone, kNone, kNone, kNone, kNone, kNone } },
        CommentRow{ "truth values and containers", R"({"userQueId":true,"type":false,"nickName":["a"],"headImg":{"u":1}})",
            { "1", kNone, kNone, kNone, "0", kNone, kNone, kNone } },
        CommentRow{ "markup kept as written", R"({"userQueId":"1","nickName":"<b>Ann</b>","content":"<a href='http://x'>x</a>"})",
            { "1", kNone, kNone, "<a href='http://x'>x</a>", kNone, kNone, "<b>Ann</b>", kNone } }),
    rowName<CommentRow>);

// An array, a string, an undefined value, JSON null and a number each give both records with every
// field null.
TEST(CommentRecordTest, AnythingButAnObjectGivesAnEmptyRecord)
{
    const QJsonValue notObjects[]
        = { QJsonArray{ 1, 2 }, QJsonValue(QStringLiteral("text")), QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(7) };
    for (const QJsonValue& value : notObjects) {
        for (const QString& field : fieldsOf(CommentModel::instanceFromDict(value)))
            EXPECT_TRUE(field.isNull());
        const BarrageModel barrage = BarrageModel::instanceFromDict(value);
        for (const QString& field : { barrage.liveCommentID, barrage.content, barrage.reminderUserID, barrage.parentID, barrage.createTime,
                 barrage.userID, barrage.nickName, barrage.headImgURL })
            EXPECT_TRUE(field.isNull());
    }
}

// A named row of JSON text and the eight barrage fields expected, in the order the comment lists.
struct BarrageRow
{
    std::string name;
    const char* json;
    // liveCommentID, content, reminderUserID, parentID, createTime, userID, nickName, headImgURL
    std::array<QString, 8> fields;
};

class BarrageModelFields : public ::testing::TestWithParam<BarrageRow>
{
};

// Only values are compared here, so unlike the comment record test a null read also matches an
// empty expected text.
TEST_P(BarrageModelFields, ReadFromOneObject)
{
    const BarrageRow& row = GetParam();
    const BarrageModel m = BarrageModel::instanceFromDict(json(row.json));
    const std::array<QString, 8> read
        = { m.liveCommentID, m.content, m.reminderUserID, m.parentID, m.createTime, m.userID, m.nickName, m.headImgURL };
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], row.fields[i]) << "field " << i;
}

// Line break tags are removed from the content alone, repeatedly: "<br<br<br/>/>/>" loses its
// inner tag to leave "<br<br/>/>", then "<br/>", then nothing, while the unclosed "<br/" at the
// end stays. Every missing key reads "(null)" and JSON null reads "<null>".
INSTANTIATE_TEST_SUITE_P(BarrageRecord, BarrageModelFields,
    ::testing::Values(
        BarrageRow{ "all texts, breaks removed from the content only",
            R"({"liveCommentId":"c1","content":"加<br/>油<br/>","reminderUserId":"r<br/>","parentId":"p","createTime":"2016-05-01 10:00",
                       "userId":"u","nickName":"<br/>Ann","headImg":"http://h/1.png"})",
            { "c1", "加油", "r<br/>", "p", "2016-05-01 10:00", "u", "<br/>Ann", "http://h/1.png" } },
        BarrageRow{ "a break made of breaks goes too", R"({"content":"<br<br<br/>/>/>加<br<br/>/>油<br/"})",
            { "(null)", "加油<br/", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)" } },
        BarrageRow{ "numbers as texts", R"({"liveCommentId":88,"content":12,"userId":5,"parentId":0})",
            { "88", "12", "(null)", "0", "(null)", "5", "(null)", "(null)" } },
        BarrageRow{ "every key missing", R"({})", { "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", "(null)" } },
        BarrageRow{ "nulls and truth values", R"({"liveCommentId":null,"content":null,"reminderUserId":true,"parentId":false})",
            { "<null>", "<null>", "1", "0", "(null)", "(null)", "(null)", "(null)" } },
        BarrageRow{ "a record made on the spot after sending",
            R"({"liveCommentId":"","reminderUserId":"","parentId":"","content":"hi","createTime":"2026-12-12 21:00","userId":"9",
                       "nickName":"Me","headImg":""})",
            { "", "hi", "", "", "2026-12-12 21:00", "9", "Me", "" } }),
    rowName<BarrageRow>);

} // namespace
