// The activity and the join channel, field by field from the JSON objects the lists receive, and
// the readings of the activity's codes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "content/activities/records/ActivityModel.h"
#include "content/activities/records/JoinWayModel.h"
#include "support/RowName.h"

namespace {

// `object()` gives an empty object for text that is not a JSON object, and the result is wrapped
// as a QJsonValue for `instanceFromDict`.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// A null pointer becomes a null QString rather than an empty one; `expectField` depends on that
// difference.
QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

// A field expected without a value must have none: the record hands its readers text or nothing.
void expectField(const char* field, const QString& actual, const char* expected)
{
    // `QString() == QString("")` holds, so equality alone cannot tell "no value" from empty text;
    // the null check below does.
    EXPECT_EQ(actual, text(expected)) << field;
    if (!expected) {
        EXPECT_TRUE(actual.isNull()) << field << " should have no value";
    }
}

// The twelve expected texts follow the order of the `expectField` calls in the test. nullptr means
// no value at all, while "(null)" and "<null>" are literal texts the record produces.
struct ActivityRow
{
    const char* name;
    const char* json;
    const char* fields[12]; // in the record's order
};

class ActivityModelRows : public testing::TestWithParam<ActivityRow>
{
};

TEST_P(ActivityModelRows, FieldByField)
{
    const ActivityModel a = ActivityModel::instanceFromDict(json(GetParam().json));
    const auto& e = GetParam().fields;
    expectField("actInfoID", a.actInfoID, e[0]);
    expectField("title", a.title, e[1]);
    expectField("city", a.city, e[2]);
    expectField("province", a.province, e[3]);
    expectField("imgCoverURL", a.imgCoverURL, e[4]);
    expectField("actInfoType", a.actInfoType, e[5]);
    expectField("isCollect", a.isCollect, e[6]);
    expectField("isFee", a.isFee, e[7]);
    expectField("rmb", a.rmb, e[8]);
    expectField("collectCount", a.collectCount, e[9]);
    expectField("isEnd", a.isEnd, e[10]);
    expectField("actBeginTime", a.actBeginTime, e[11]);
}

// Numbers turn into their digits (99.5 gives "99.5") and booleans into "1" or "0". Missing keys
// give the text "(null)" for the id, code and amount fields, but no value for title, city,
// province, cover and begin time. A JSON null under "rmb" gives "<null>", and arrays or objects
// under text keys give no value.
const ActivityRow kActivityRows[] = {
    { "every key as text",
        R"({"actInfoId":"A1","title":"签售会","city":"深圳","province":"广东","imgCover":"http://h/a.png","actInfoType":"1",
            "isCollect":"1","isFee":"1","rmb":"49","collectCount":"12","isEnd":"0","actBeginTime":"2016-05-01 19:30"})",
        { "A1", "签售会", "深圳", "广东", "http://h/a.png", "1", "1", "1", "49", "12", "0", "2016-05-01 19:30" } },
    { "numbers become their digits", R"({"actInfoId":1024,"actInfoType":8,"isFee":1,"rmb":99.5,"collectCount":0,"isCollect":true,"isEnd":false})",
        { "1024", nullptr, nullptr, nullptr, nullptr, "8", "1", "1", "99.5", "0", "0", nullptr } },
    { "empty object", "{}", { "(null)", nullptr, nullptr, nullptr, nullptr, "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", nullptr } },
    { "wrong kinds under text keys", R"({"title":null,"city":[],"province":{},"imgCover":null,"actBeginTime":[1],"rmb":null})",
        { "(null)", nullptr, nullptr, nullptr, nullptr, "(null)", "(null)", "(null)", "<null>", "(null)", "(null)", nullptr } },
    { "a number under a text key becomes its digits", R"({"title":2016,"city":0})",
        { "(null)", "2016", "0", nullptr, nullptr, "(null)", "(null)", "(null)", "(null)", "(null)", "(null)", nullptr } },
};

INSTANTIATE_TEST_SUITE_P(Objects, ActivityModelRows, testing::ValuesIn(kActivityRows), RowNamed());

// The four yes/no readings expected from one JSON object.
struct CodeRow
{
    const char* name;
    const char* json;
    bool online;
    bool paidInMoney;
    bool collected;
    bool ended;
};

class ActivityCodeRows : public testing::TestWithParam<CodeRow>
{
};

TEST_P(ActivityCodeRows, CodesReadAsTheRowsReadThem)
{
    const ActivityModel a = ActivityModel::instanceFromDict(json(GetParam().json));
    EXPECT_EQ(a.isOnline(), GetParam().online);
    EXPECT_EQ(a.isPaidInMoney(), GetParam().paidInMoney);
    EXPECT_EQ(a.isCollected(), GetParam().collected);
    EXPECT_EQ(a.isEnded(), GetParam().ended);
}

// Per these rows, an activity type reading as 8 (8, " +08", "8x") is online while "80" is not. A
// fee code of 1 ("01", "1.5" or true) means money while "2" does not. Collected and ended follow a
// leading non-zero number such as " -1" or "007". The booleans row shows true counting for
// collected and fee, and false for ended.
const CodeRow kCodeRows[] = {
    { "missing keys read as offline, free, not collected, not ended", "{}", false, false, false, false },
    { "numbers", R"({"actInfoType":8,"isFee":1,"isCollect":1,"isEnd":1})", true, true, true, true },
    { "texts with blanks, signs and zeros", R"({"actInfoType":" +08","isFee":"01","isCollect":"007","isEnd":" -1"})", true, true, true, true },
    { "leading digits only", R"({"actInfoType":"8x","isFee":"1.5","isCollect":"yes","isEnd":"true"})", true, true, true, true },
    { "points and free are not money", R"({"isFee":"2","actInfoType":"80","isCollect":"0","isEnd":"no"})", false, false, false, false },
    { "booleans", R"({"isCollect":true,"isEnd":false,"isFee":true})", false, true, true, false },
};

INSTANTIATE_TEST_SUITE_P(Codes, ActivityCodeRows, testing::ValuesIn(kCodeRows), RowNamed());

// The five expected texts in the order of the `expectField` calls below.
struct ChannelRow
{
    const char* name;
    const char* json;
    const char* fields[5]; // id, name, logo, price, address
};

class JoinWayModelRows : public testing::TestWithParam<ChannelRow>
{
};

TEST_P(JoinWayModelRows, FieldByField)
{
    const JoinWayModel c = JoinWayModel::instanceFromDict(json(GetParam().json));
    const auto& e = GetParam().fields;
    expectField("channelID", c.channelID, e[0]);
    expectField("channelName", c.channelName, e[1]);
    expectField("logoURL", c.logoURL, e[2]);
    expectField("rmb", c.rmb, e[3]);
    expectField("channelURL", c.channelURL, e[4]);
}

// A whole price stays "80" rather than "80.0". A missing id or price gives "(null)", while a
// missing name, logo or address has no value.
const ChannelRow kChannelRows[] = {
    { "as text", R"({"id":"c1","name":"票务","logoUrl":"http://h/l.png","rmb":"80","channelUrl":"https://t/1"})",
        { "c1", "票务", "http://h/l.png", "80", "https://t/1" } },
    { "numbers", R"({"id":20010,"rmb":80.5})", { "20010", nullptr, nullptr, "80.5", nullptr } },
    { "whole price stays whole", R"({"rmb":80})", { "(null)", nullptr, nullptr, "80", nullptr } },
    { "empty object", "{}", { "(null)", nullptr, nullptr, "(null)", nullptr } },
    { "wrong kinds under text keys", R"({"name":null,"logoUrl":[],"channelUrl":{}})", { "(null)", nullptr, nullptr, "(null)", nullptr } },
};

INSTANTIATE_TEST_SUITE_P(Objects, JoinWayModelRows, testing::ValuesIn(kChannelRows), RowNamed());

} // namespace

// Unlike an empty object, which yields "(null)" texts, any value that is not an object leaves
// every field of both records null. The message prints any field that still got a value.
TEST(ActivityRecordsTest, AnythingButAnObjectGivesRecordsWithoutValues)
{
    const QJsonValue notObjects[]
        = { QJsonArray{ 1, 2 }, QJsonValue(QStringLiteral("text")), QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(7), QJsonValue(false) };
    for (const QJsonValue& value : notObjects) {
        const ActivityModel a = ActivityModel::instanceFromDict(value);
        for (const QString& field : { a.actInfoID, a.title, a.city, a.province, a.imgCoverURL, a.actInfoType, a.isCollect, a.isFee, a.rmb,
                 a.collectCount, a.isEnd, a.actBeginTime })
            EXPECT_TRUE(field.isNull()) << field.toStdString();
        const JoinWayModel c = JoinWayModel::instanceFromDict(value);
        for (const QString& field : { c.channelID, c.channelName, c.logoURL, c.rmb, c.channelURL })
            EXPECT_TRUE(field.isNull()) << field.toStdString();
    }
}
