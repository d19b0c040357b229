// The activity detail record and its prize winners, field by field in their stored forms, the
// readings of the codes the form and the detail view take, and the money of one unit in cents.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "activities/records/ActDetailModel.h"
#include "activities/records/AwardsModel.h"
#include "activities/records/YuanAmount.h"
#include "support/RowName.h"

namespace {

// Parses text into an object. Text that is invalid or not an object yields an empty object, so
// every row feeds instanceFromDict an object.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// A null pointer becomes a null QString, which stays distinct from an empty "".
QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

// A field expected without a value must have none; one expected empty must be there and empty.
void expectField(const char* field, const QString& actual, const char* expected)
{
    EXPECT_EQ(actual, text(expected)) << field;
    // QString compares null and empty as equal, so this second check is what tells "no value"
    // apart from "empty".
    EXPECT_EQ(actual.isNull(), expected == nullptr) << field << (expected ? " should have a value" : " should have no value");
}

// Must match the length of the actual, names and row arrays, which all list fields in the same
// order.
constexpr int kFieldCount = 30;

struct DetailRow
{
    const char* name;
    const char* json;
    // nullptr means the field must have no value. The literal "(null)" and "<null>" are texts the
    // field must actually hold.
    const char* fields[kFieldCount]; // in the record's order
};

class ActDetailModelRows : public testing::TestWithParam<DetailRow>
{
};

TEST_P(ActDetailModelRows, FieldByField)
{
    const ActDetailModel a = ActDetailModel::instanceFromDict(json(GetParam().json));
    const QString actual[kFieldCount] = { a.actInfoID, a.actJoinID, a.title, a.address, a.longitude, a.latitude, a.nickName, a.createDate, a.city,
        a.town, a.imgCoverURL, a.actInfoType, a.isCollect, a.isFee, a.rmb, a.collectCount, a.isEnd, a.actBeginTime, a.actEndTime, a.joinBeginTime,
        a.joinEndTime, a.shareURL, a.joinTypeDes, a.memo, a.point, a.joinStatus, a.salesStatus, a.goodsNum, a.goodsLimit, a.goods };
    const char* names[kFieldCount] = { "actInfoID", "actJoinID", "title", "address", "longitude", "latitude", "nickName", "createDate", "city",
        "town", "imgCoverURL", "actInfoType", "isCollect", "isFee", "rmb", "collectCount", "isEnd", "actBeginTime", "actEndTime", "joinBeginTime",
        "joinEndTime", "shareURL", "joinTypeDes", "memo", "point", "joinStatus", "salesStatus", "goodsNum", "goodsLimit", "goods" };
    for (int i = 0; i < kFieldCount; ++i)
        expectField(names[i], actual[i], GetParam().fields[i]);
    // The first row carries an "awards" array, yet awardsAry stays null.
    EXPECT_EQ(a.awardsAry, nullptr) << "the winners come from the prize list, never from the detail object";
}

// Some keys differ from the field names: actInfoId, imgCover, shareUrl and joinTypeDescribe. With
// the key missing, ids and codes hold the text "(null)", address and shareURL are empty, and the
// rest have no value. A JSON null gives "<null>" for actJoinId and goodsNum, but no value for
// title. true and false become "1" and "0".
const DetailRow kDetailRows[] = {
    { "every key as text",
        R"({"actInfoId":"A7","actJoinId":"J1","title":"见面会<br/>上海站","address":"南京西路1号","longitude":"121.47","latitude":"31.23",
            "nickName":"主办方","createDate":"2016-04-01","city":"上海","town":"静安","imgCover":"http://h/c.png","actInfoType":"1",
            "isCollect":"0","isFee":"1","rmb":"19.99","collectCount":"5","isEnd":"0","actBeginTime":"05-01 19:30","actEndTime":"",
            "joinBeginTime":"04-01","joinEndTime":"04-30","shareUrl":"http://h/s","joinTypeDescribe":"a<br/>b","memo":"介绍",
            "point":"0","joinStatus":"3","salesStatus":"0","goodsNum":"5","goodsLimit":"2","goods":"门票","awards":[{"nickName":"x"}]})",
        { "A7", "J1", "见面会<br/>上海站", "南京西路1号", "121.47", "31.23", "主办方", "2016-04-01", "上海", "静安", "http://h/c.png", "1", "0", "1",
            "19.99", "5", "0", "05-01 19:30", "", "04-01", "04-30", "http://h/s", "a<br/>b", "介绍", "0", "3", "0", "5", "2", "门票" } },
    { "numbers take their text form",
        R"({"actInfoId":1024,"actJoinId":77,"isFee":2,"point":300,"rmb":0,"goodsNum":-3,"goodsLimit":4,"actInfoType":8,
            "isCollect":true,"isEnd":false,"salesStatus":1,"joinStatus":2,"collectCount":0,"goods":12})",
        { "1024", "77", nullptr, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "8", "1", "2", "0", "0", "0", nullptr, nullptr,
            nullptr, nullptr, "", nullptr, nullptr, "300", "2", "1", "-3", "4", "12" } },
    { "a fraction keeps its shortest form", R"({"rmb":0.1,"longitude":121.5})",
        { "(null)", "(null)", nullptr, "", "121.5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "(null)", "(null)", "(null)", "0.1",
            "(null)", "(null)", nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, "(null)", "(null)", "(null)", "(null)", "(null)",
            "(null)" } },
    { "empty object", "{}",
        { "(null)", "(null)", nullptr, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "(null)", "(null)", "(null)", "(null)",
            "(null)", "(null)", nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, "(null)", "(null)", "(null)", "(null)", "(null)",
            "(null)" } },
    { "null and wrong kinds give no text or a text read as 0",
        R"({"title":null,"address":null,"shareUrl":[],"memo":{},"city":[1],"goodsNum":null,"actJoinId":null})",
        { "(null)", "<null>", nullptr, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "(null)", "(null)", "(null)", "(null)",
            "(null)", "(null)", nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, "(null)", "(null)", "(null)", "<null>", "(null)",
            "(null)" } },
};

INSTANTIATE_TEST_SUITE_P(Objects, ActDetailModelRows, testing::ValuesIn(kDetailRows), RowNamed());

// Expected readings of one detail object: fee kind, flags, join code, the numbers parsed from
// text, and rmb in cents.
struct ReadingRow
{
    const char* name;
    const char* json;
    ActDetailModel::Fee fee;
    bool online;
    bool collected;
    int joinStatus;
    bool paused;
    bool soldOut;
    qint64 limit;
    qint64 point;
    qint64 cents;
};

class ActDetailReadingRows : public testing::TestWithParam<ReadingRow>
{
};

TEST_P(ActDetailReadingRows, CodesReadAsTheirReadersTakeThem)
{
    const ActDetailModel a = ActDetailModel::instanceFromDict(json(GetParam().json));
    EXPECT_EQ(a.fee(), GetParam().fee);
    EXPECT_EQ(a.isOnline(), GetParam().online);
    EXPECT_EQ(a.isCollected(), GetParam().collected);
    EXPECT_EQ(a.joinStatusCode(), GetParam().joinStatus);
    EXPECT_EQ(a.isSalesPaused(), GetParam().paused);
    EXPECT_EQ(a.isSoldOut(), GetParam().soldOut);
    EXPECT_EQ(a.goodsLimitValue(), GetParam().limit);
    EXPECT_EQ(a.pointValue(), GetParam().point);
    EXPECT_EQ(a.rmbCents(), GetParam().cents);
}

// isFee maps 1 to Money, 2 to Points, a missing key to Free and 7 to Other. Only actInfoType 8 is
// online, not 80. An unknown joinStatus reads -1 and a missing one 0. Zero, negative or missing
// stock is sold out, but "3x" is not. salesStatus 1 pauses sales and 2 does not.
const ReadingRow kReadingRows[] = {
    { "a points activity of numbers", R"({"isFee":2,"point":300,"rmb":0,"goodsNum":5,"goodsLimit":2,"joinStatus":3})", ActDetailModel::Fee::Points,
        false, false, 3, false, false, 2, 300, 0 },
    { "missing keys: free, sold out, not joinable", "{}", ActDetailModel::Fee::Free, false, false, 0, false, true, 0, 0, 0 },
    { "stock of zero is sold out", R"({"goodsNum":"0","isFee":"1","rmb":"19.99"})", ActDetailModel::Fee::Money, false, false, 0, false, true, 0, 0,
        1999 },
    { "negative stock is sold out", R"({"goodsNum":-1,"salesStatus":"1"})", ActDetailModel::Fee::Free, false, false, 0, true, true, 0, 0, 0 },
    { "online and collected", R"({"actInfoType":"8","isCollect":"1","joinStatus":"2","goodsNum":"1"})", ActDetailModel::Fee::Free, true, true, 2,
        false, false, 0, 0, 0 },
    { "unknown codes", R"({"isFee":"7","actInfoType":"80","joinStatus":"9","salesStatus":"2","goodsNum":"3x"})", ActDetailModel::Fee::Other, false,
        false, -1, false, false, 0, 0, 0 },
};

INSTANTIATE_TEST_SUITE_P(Codes, ActDetailReadingRows, testing::ValuesIn(kReadingRows), RowNamed());

struct AwardsRow
{
    const char* name;
    const char* json;
    const char* fields[3];
};

class AwardsModelRows : public testing::TestWithParam<AwardsRow>
{
};

TEST_P(AwardsModelRows, FieldByField)
{
    const AwardsModel a = AwardsModel::instanceFromDict(json(GetParam().json));
    expectField("prizeID", a.prizeID, GetParam().fields[0]);
    expectField("userID", a.userID, GetParam().fields[1]);
    expectField("nickName", a.nickName, GetParam().fields[2]);
}

// With the keys missing, both ids read as the text "(null)", while the nickname has no value, the
// same as for a JSON null.
const AwardsRow kAwardsRows[] = {
    { "as text", R"({"prizeId":"p1","userId":"u1","nickName":"小星"})", { "p1", "u1", "小星" } },
    { "numbers", R"({"prizeId":3,"userId":42,"nickName":7})", { "3", "42", "7" } },
    { "empty object", "{}", { "(null)", "(null)", nullptr } },
    { "null nickname", R"({"nickName":null})", { "(null)", "(null)", nullptr } },
};

INSTANTIATE_TEST_SUITE_P(Objects, AwardsModelRows, testing::ValuesIn(kAwardsRows), RowNamed());

struct CentsRow
{
    const char* name;
    const char* text;
    qint64 cents;
    const char* shown;
};

class YuanAmountRows : public testing::TestWithParam<CentsRow>
{
};

TEST_P(YuanAmountRows, TextToCentsAndBack)
{
    // Each text is read to cents and those cents are written back with two decimals, so the shown
    // form is checked after rounding.
    const qint64 cents = YuanAmount::centsFromText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(cents, GetParam().cents);
    EXPECT_EQ(YuanAmount::text(cents), QString::fromUtf8(GetParam().shown));
}

// Rounding is to the nearest cent with halves going up, so 0.105 gives 11 and 0.1049 gives 10.
// Leading blanks and a sign are taken, and trailing text is dropped. "1e+21" is held at
// kLimitCents, which is 10^15 cents, shown as 10000000000000.00.
const CentsRow kCentsRows[] = {
    { "one tenth", "0.1", 10, "0.10" },
    { "whole", "49", 4900, "49.00" },
    { "two decimals", "19.99", 1999, "19.99" },
    { "half a cent rounds up", "0.105", 11, "0.11" },
    { "below half a cent rounds down", "0.1049", 10, "0.10" },
    { "leading blanks and sign", "  +12.5", 1250, "12.50" },
    { "negative", "-0.05", -5, "-0.05" },
    { "trailing text ignored", "12.5元", 1250, "12.50" },
    { "no number", "(null)", 0, "0.00" },
    { "empty", "", 0, "0.00" },
    { "exponent", "1e-07", 0, "0.00" },
    { "large exponent held at the limit", "1e+21", YuanAmount::kLimitCents, "10000000000000.00" },
    { "a point alone", ".5", 50, "0.50" },
};

INSTANTIATE_TEST_SUITE_P(Texts, YuanAmountRows, testing::ValuesIn(kCentsRows), RowNamed());

} // namespace

// Arrays, strings, undefined, null, numbers and booleans give records with no values at all. That
// is unlike an empty object, whose ids read as the text "(null)".
TEST(ActDetailRecordsTest, AnythingButAnObjectGivesRecordsWithoutValues)
{
    const QJsonValue notObjects[]
        = { QJsonArray{ 1, 2 }, QJsonValue(QStringLiteral("text")), QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(7), QJsonValue(false) };
    for (const QJsonValue& value : notObjects) {
        const ActDetailModel a = ActDetailModel::instanceFromDict(value);
        for (const QString& field : { a.actInfoID, a.actJoinID, a.title, a.address, a.shareURL, a.goodsNum, a.goods, a.memo, a.rmb })
            EXPECT_TRUE(field.isNull()) << field.toStdString();
        const AwardsModel w = AwardsModel::instanceFromDict(value);
        EXPECT_TRUE(w.prizeID.isNull() && w.userID.isNull() && w.nickName.isNull());
    }
}

// times works in whole cents, so 10 × 3 gives exactly 0.30. 9999999 × 99 = 989999901 cents, shown
// as 9899999.01. Products past the limit, including -5 times the largest qint64, are held at
// ±kLimitCents instead of wrapping.
TEST(ActDetailRecordsTest, TotalsInCentsAreExactAndHeldWithinTheLimit)
{
    EXPECT_EQ(YuanAmount::text(YuanAmount::times(YuanAmount::centsFromText(QStringLiteral("0.1")), 3)), QStringLiteral("0.30"));
    EXPECT_EQ(YuanAmount::text(YuanAmount::times(YuanAmount::centsFromText(QStringLiteral("19.99")), 3)), QStringLiteral("59.97"));
    EXPECT_EQ(YuanAmount::text(YuanAmount::times(YuanAmount::centsFromText(QStringLiteral("99999.99")), 99)), QStringLiteral("9899999.01"));
    EXPECT_EQ(YuanAmount::times(YuanAmount::kLimitCents, 99), YuanAmount::kLimitCents);
    EXPECT_EQ(YuanAmount::times(-5, std::numeric_limits<qint64>::max()), -YuanAmount::kLimitCents);
}
