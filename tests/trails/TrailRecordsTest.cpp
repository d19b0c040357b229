/*
 * Checks how the trail record types turn server JSON into text fields. A value that is not an
 * object gives a record with no values. Numbers become their text. Some missing keys read as the
 * text "(null)", and a JSON null reads as "<null>". The list record keeps only the date of a full
 * date-time, while the detail record keeps it whole. Tip content loses its "<br/>" marks. The list
 * case also reads each object twice in a row through ApiReply::recordsOf, so the result must not
 * depend on the record read before it.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"
#include "trails/records/BrokeModel.h"
#include "trails/records/StarCalendarModel.h"
#include "trails/records/StarTrailCategoryModel.h"
#include "trails/records/StarTrailDateModel.h"
#include "content/trails/records/StarTrailDetailModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "trails/records/StarTravelModel.h"
#include "core/network/ApiReply.h"

namespace {

// Parses the text and returns its object wrapped as a value. Text that is not a JSON object gives
// an empty object.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// A null text stands for "no value".
void expectNoValue(const QString& field) { EXPECT_TRUE(field.isNull()) << field.toStdString(); }

} // namespace

TEST(TrailRecordsTest, AnythingButAnObjectGivesAnEmptyRecord)
{
    // Covers an array, a string, an undefined value, a JSON null and a number, and each must give
    // records whose checked fields all hold no value.
    const QJsonValue notObjects[]
        = { QJsonArray{ 1, 2 }, QJsonValue(QStringLiteral("text")), QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(7) };
    for (const QJsonValue& value : notObjects) {
        const StarTrailModel trail = StarTrailModel::instanceFromDict(value);
        // Nullness is checked, not emptiness. An object with missing keys gives "(null)" text in
        // some of these fields, so a null here shows that the non-object path set nothing.
        for (const QString& field : { trail.starTrailInfoID, trail.title, trail.holdTime, trail.collectCount, trail.isRec })
            expectNoValue(field);
        const BrokeModel tip = BrokeModel::instanceFromDict(value);
        expectNoValue(tip.content);
        expectNoValue(tip.imgURL);
        expectNoValue(StarTrailDetailModel::instanceFromDict(value).shareURL);
        expectNoValue(AreaCityModel::instanceFromDict(value).areaCityID);
    }
}

TEST(TrailRecordsTest, TrailListRecordFieldByField)
{
    // Each row has a name for the trace, the server text, and the record expected from it.
    struct Case
    {
        const char* name;
        const char* json;
        StarTrailModel expected;
    };
    // Starts from a default record, so any field the lambda leaves alone is expected to hold no
    // value, and expectFields checks that too.
    auto with = [](auto change) {
        StarTrailModel m;
        change(m);
        return m;
    };
    const Case cases[] = {
        { "full trail",
            R"({"starTrailInfoId":"T1","title":"发布会","viceTitle":"新片","starIds":"甲,乙","holdTime":"2016-05-01 19:30:00","starId":5,
                "province":"浙江","city":"杭州","headImg":"h","img":"i","collectStatus":true,"collectCount":12,"address":"西湖","isRec":0})",
            with([](StarTrailModel& m) {
                m.starTrailInfoID = "T1";
                m.title = "发布会";
                m.viceTitle = "新片";
                m.starIDs = "甲,乙";
                // The list record keeps only the date of "2016-05-01 19:30:00".
                m.holdTime = "2016-05-01";
                // The number 5 is read as "5", and the true of collectStatus is read as "1".
                m.starID = "5";
                m.province = "浙江";
                m.city = "杭州";
                m.headImg = "h";
                m.imgURL = "i";
                m.collectStatus = "1";
                m.collectCount = "12";
                m.address = "西湖";
                m.isRec = "0";
            }) },
        { "numeric id, no count, short date", R"({"starTrailInfoId":1024,"holdTime":"2016-5-1"})", with([](StarTrailModel& m) {
             m.starTrailInfoID = "1024";
             // A date shorter than a full date-time, such as "2016-5-1", is kept as sent.
             m.holdTime = "2016-5-1";
             // These four keys are absent and read as the text "(null)", while other absent keys
             // such as title stay with no value.
             m.starID = "(null)";
             m.collectStatus = "(null)";
             m.collectCount = "(null)";
             m.isRec = "(null)";
         }) },
        { "ten-character date and nulls", R"({"holdTime":"2016-05-01","title":null,"collectCount":null,"starTrailInfoId":"x"})",
            with([](StarTrailModel& m) {
                m.starTrailInfoID = "x";
                m.holdTime = "2016-05-01";
                m.starID = "(null)";
                m.collectStatus = "(null)";
                // A JSON null under collectCount reads "<null>", not the "(null)" of a missing
                // key. A null title still reads as no value.
                m.collectCount = "<null>";
                m.isRec = "(null)";
            }) },
        { "wrong types where text is expected", R"({"title":15,"starIds":["a"],"city":{"x":1}})", with([](StarTrailModel& m) {
             // A number where text is expected becomes its text, while an array under starIds and
             // an object under city give no value.
             m.title = "15";
             m.starTrailInfoID = "(null)";
             m.starID = "(null)";
             m.collectStatus = "(null)";
             m.collectCount = "(null)";
             m.isRec = "(null)";
         }) },
    };
    // Compares each field's text and its nullness. QString equality treats a null and an empty
    // text as equal, so the second check is needed to tell them apart.
    auto expectFields = [](const StarTrailModel& m, const StarTrailModel& e) {
        const std::pair<QString, QString> fields[] = { { m.starTrailInfoID, e.starTrailInfoID }, { m.title, e.title }, { m.viceTitle, e.viceTitle },
            { m.starIDs, e.starIDs }, { m.holdTime, e.holdTime }, { m.starID, e.starID }, { m.province, e.province }, { m.city, e.city },
            { m.headImg, e.headImg }, { m.imgURL, e.imgURL }, { m.collectStatus, e.collectStatus }, { m.collectCount, e.collectCount },
            { m.address, e.address }, { m.isRec, e.isRec } };
        for (const auto& [actual, expected] : fields) {
            EXPECT_EQ(actual, expected);
            EXPECT_EQ(actual.isNull(), expected.isNull()) << "no value vs. a text: " << actual.toStdString();
        }
    };
    QJsonArray list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFields(StarTrailModel::instanceFromDict(json(c.json)), c.expected);
        // As the elements of one list, each twice: read where the element before held its keys,
        // an element of the same shape and one of another.
        list.append(json(c.json));
        list.append(json(c.json));
    }
    const QList<StarTrailModel> listed = ApiReply::recordsOf<StarTrailModel>(list);
    // Every element must come back as a record, in the order given.
    ASSERT_EQ(listed.size(), qsizetype(2 * std::size(cases)));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // The elements come in pairs, so element i belongs to case i / 2: elements 0 and 1 are the
        // full trail, and 2 and 3 are the numeric id.
        const Case& c = cases[std::size_t(i / 2)];
        SCOPED_TRACE(std::string("listed: ") + c.name);
        expectFields(listed.at(i), c.expected);
    }
}

TEST(TrailRecordsTest, DetailKeepsTheWholeTimeAndAnEmptyShareAddress)
{
    const StarTrailDetailModel detail = StarTrailDetailModel::instanceFromDict(json(
        R"({"starTrailInfoId":"T1","holdTime":"2016-05-01 19:30:00","endTime":"2016-05-01 22:00:00","longitude":"120.15","latitude":"30.28",
            "isCollect":"1","imgCover":"c","finderHeadImg":"f","finderUserId":"u9","finderAwardPoint":20})"));
    // Unlike the list record, the detail keeps the time of day.
    EXPECT_EQ(detail.holdTime, QStringLiteral("2016-05-01 19:30:00"));
    EXPECT_EQ(detail.endTime, QStringLiteral("2016-05-01 22:00:00"));
    EXPECT_EQ(detail.imgCoverURL, QStringLiteral("c"));
    EXPECT_EQ(detail.finderHeadImgURL, QStringLiteral("f"));
    EXPECT_EQ(detail.finderUserID, QStringLiteral("u9"));
    // The number 20 is read as the text "20".
    EXPECT_EQ(detail.finderAwardPoint, QStringLiteral("20"));
    // A missing collectCount reads "(null)" here too.
    EXPECT_EQ(detail.collectCount, QStringLiteral("(null)"));
    // A missing shareUrl gives an empty text that is not null, unlike the "(null)" of the other
    // missing keys.
    EXPECT_TRUE(detail.shareURL.isEmpty());
    EXPECT_FALSE(detail.shareURL.isNull());
    // A missing synopsisInfo holds no value.
    expectNoValue(detail.synopsisInfo);

    // A shareUrl that is sent is kept as it is.
    EXPECT_EQ(StarTrailDetailModel::instanceFromDict(json(R"({"shareUrl":"http://s/1"})")).shareURL, QStringLiteral("http://s/1"));
}

TEST(TrailRecordsTest, TipContentLosesLineBreakMarksAndMissingKeysReadNull)
{
    const BrokeModel tip = BrokeModel::instanceFromDict(json(R"({"id":3,"content":"第一行<br/>第二行<br/>","nickName":"小星"})"));
    // The number 3 is read as "3".
    EXPECT_EQ(tip.brokeID, QStringLiteral("3"));
    // Every "<br/>" is removed, including the trailing one.
    EXPECT_EQ(tip.content, QStringLiteral("第一行第二行"));
    // Removing one mark can join the pieces around it into another mark, and that one goes too. In
    // "一<br<br/>/>二", the inner mark goes first, which leaves "一<br/>二", and that mark then goes
    // as well.
    EXPECT_EQ(BrokeModel::instanceFromDict(json(R"({"content":"一<br<br/>/>二<<br/>br/>"})")).content, QStringLiteral("一二"));
    EXPECT_EQ(tip.nickName, QStringLiteral("小星"));
    EXPECT_EQ(tip.imgURL, QStringLiteral("(null)")); // not empty: a screen sees an address
    // With no content key at all, the content is the text "(null)".
    EXPECT_EQ(BrokeModel::instanceFromDict(json("{}")).content, QStringLiteral("(null)"));
}

TEST(TrailRecordsTest, ItineraryAndFilterRecords)
{
    const StarTravelModel trip = StarTravelModel::instanceFromDict(json(
        R"({"starTrailInfoId":"T2","title":"机场","holdTime":"2026-12-20 08:00:00","starIds":"甲","city":"北京","address":"T3","headImg":"h","tagImg":"t","starName":"甲"})"));
    // The itinerary record keeps the full date-time.
    EXPECT_EQ(trip.holdTime, QStringLiteral("2026-12-20 08:00:00"));
    EXPECT_EQ(trip.headImgURL, QStringLiteral("h"));
    EXPECT_EQ(trip.tagImgURL, QStringLiteral("t"));
    EXPECT_EQ(trip.starName, QStringLiteral("甲"));
    // The calendar record keeps a month text as it is.
    EXPECT_EQ(StarCalendarModel::instanceFromDict(json(R"({"holdTime":"2026-12"})")).holdTime, QStringLiteral("2026-12"));

    const StarTrailDateModel date = StarTrailDateModel::instanceFromDict(json(R"({"dateId":"3","dateName":"本周"})"));
    EXPECT_EQ(date.dateID, QStringLiteral("3"));
    EXPECT_EQ(date.dateName, QStringLiteral("本周"));
    const StarTrailCategoryModel category = StarTrailCategoryModel::instanceFromDict(json(R"({"typeId":24,"typeName":"活动"})"));
    // The number 24 is read as the text "24".
    EXPECT_EQ(category.typeID, QStringLiteral("24"));
    EXPECT_EQ(category.typeName, QStringLiteral("活动"));
    const AreaProvinceModel province
        = AreaProvinceModel::instanceFromDict(json(R"({"areaProvinceId":"11","provinceCode":"330000","provinceName":"浙江"})"));
    EXPECT_EQ(province.areaProvinceID, QStringLiteral("11"));
    EXPECT_EQ(province.provinceCode, QStringLiteral("330000"));
    EXPECT_EQ(province.provinceName, QStringLiteral("浙江"));
    const AreaCityModel city = AreaCityModel::instanceFromDict(json(R"({"areaCityId":"330100","areaProvinceId":"11","cityName":"杭州"})"));
    EXPECT_EQ(city.areaCityID, QStringLiteral("330100"));
    EXPECT_EQ(city.areaProvinceID, QStringLiteral("11"));
    EXPECT_EQ(city.cityName, QStringLiteral("杭州"));
    // A missing remark holds no value.
    expectNoValue(city.remark);
}
