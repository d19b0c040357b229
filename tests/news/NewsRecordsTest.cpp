// The news item and the news type, field by field from the JSON objects the lists receive.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "content/news/records/NewsModel.h"
#include "content/news/records/NewsTypeModel.h"
#include "support/RowName.h"

namespace {

// A field expected without a value.
const QString kNone;
// A field expected to hold the empty text (not "no value").
const QString kEmpty = QStringLiteral("");

// Parses text as a JSON object; text that does not parse to an object gives an empty object.
QJsonValue json(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Text and "no value" are told apart: a field expected without a value must have none (the record
// hands its readers text or nothing), and one expected to hold the empty text must hold it.
void expectField(const char* field, const QString& actual, const QString& expected)
{
    EXPECT_EQ(actual, expected) << field;
    // Equality alone cannot tell the two apart, since QString compares no value equal to the empty
    // text; this check does.
    EXPECT_EQ(actual.isNull(), expected.isNull()) << field << (expected.isNull() ? " should have no value" : " should hold text");
}

struct NewsRow
{
    const char* name;
    const char* json;
    NewsModel expected;
};

// With missingAsNull, fields start as a missing key leaves them: three hold the text "(null)",
// four the empty text and the rest no value; each listed field is then set, nullptr meaning no
// value.
NewsModel news(std::initializer_list<std::pair<QString NewsModel::*, const char*>> fields, bool missingAsNull = true)
{
    NewsModel m;
    if (missingAsNull) {
        // What a key missing from the object leaves.
        m.newsInfoID = m.scanCount = m.isOriginal = QStringLiteral("(null)");
        m.newsType = m.town = m.actInfoType = m.actBeginTime = kEmpty;
    }
    for (const auto& [field, value] : fields)
        m.*field = value ? QString::fromUtf8(value) : QString();
    return m;
}

class NewsModelRows : public testing::TestWithParam<NewsRow>
{
};

TEST_P(NewsModelRows, FieldByField)
{
    const NewsModel actual = NewsModel::instanceFromDict(json(GetParam().json));
    const NewsModel& e = GetParam().expected;
    expectField("newsInfoID", actual.newsInfoID, e.newsInfoID);
    expectField("title", actual.title, e.title);
    expectField("scanCount", actual.scanCount, e.scanCount);
    expectField("isOriginal", actual.isOriginal, e.isOriginal);
    expectField("originalName", actual.originalName, e.originalName);
    expectField("newsType", actual.newsType, e.newsType);
    expectField("newsSource", actual.newsSource, e.newsSource);
    expectField("coverImgURL", actual.coverImgURL, e.coverImgURL);
    expectField("classifyName", actual.classifyName, e.classifyName);
    expectField("town", actual.town, e.town);
    expectField("actInfoType", actual.actInfoType, e.actInfoType);
    expectField("actBeginTime", actual.actBeginTime, e.actBeginTime);
}

// Rows show how each JSON kind is read: numbers as their digits, booleans as 1 or 0, null under a
// code key as "<null>", null or another kind under a text key as no value.
const NewsRow kNewsRows[] = {
    { "every key as text",
        R"({"newsInfoId":"N7","title":"新剧定档","scanCount":"87","isOriginal":"1","originalName":"编辑部","newsType":"2",
            "newsSource":"观察","coverImg":"http://h/c.png","classifyName":"影视","town":"杭州","actInfoType":"3",
            "actBeginTime":"2016-03-04 22:00至22:30"})",
        news({ { &NewsModel::newsInfoID, "N7" }, { &NewsModel::title, "新剧定档" }, { &NewsModel::scanCount, "87" }, { &NewsModel::isOriginal, "1" },
            { &NewsModel::originalName, "编辑部" }, { &NewsModel::newsType, "2" }, { &NewsModel::newsSource, "观察" },
            { &NewsModel::coverImgURL, "http://h/c.png" }, { &NewsModel::classifyName, "影视" }, { &NewsModel::town, "杭州" },
            { &NewsModel::actInfoType, "3" }, { &NewsModel::actBeginTime, "2016-03-04 22:00至22:30" } }) },
    { "numbers become their digits", R"({"newsInfoId":1024,"scanCount":87,"isOriginal":true,"newsType":5,"actInfoType":8,"actBeginTime":20160304})",
        news({ { &NewsModel::newsInfoID, "1024" }, { &NewsModel::scanCount, "87" }, { &NewsModel::isOriginal, "1" }, { &NewsModel::newsType, "5" },
            { &NewsModel::actInfoType, "8" }, { &NewsModel::actBeginTime, "20160304" } }) },
    { "a fraction keeps its shortest form", R"({"scanCount":1.5,"isOriginal":false})",
        news({ { &NewsModel::scanCount, "1.5" }, { &NewsModel::isOriginal, "0" } }) },
    { "empty object", "{}", news({}) },
    { "nulls under text keys leave no value and no foreign kind",
        R"({"title":null,"originalName":[1],"newsSource":{"a":1},"coverImg":null,"classifyName":null,"town":null})",
        news({ { &NewsModel::town, nullptr } }) },
    { "a number under a text key becomes its digits", R"({"title":2016,"classifyName":true})",
        news({ { &NewsModel::title, "2016" }, { &NewsModel::classifyName, "1" } }) },
    { "null under a code key is described", R"({"newsInfoId":null,"newsType":null})",
        news({ { &NewsModel::newsInfoID, "<null>" }, { &NewsModel::newsType, "<null>" } }) },
    { "empty cover", R"({"coverImg":""})", news({ { &NewsModel::coverImgURL, "" } }) },
};

INSTANTIATE_TEST_SUITE_P(Objects, NewsModelRows, testing::ValuesIn(kNewsRows), RowNamed());

struct TypeRow
{
    const char* name;
    const char* json;
    const char* imageUrl;
    const char* newsTypeID;
    const char* newsTypeName;
    const char* isRecommend;
};

class NewsTypeModelRows : public testing::TestWithParam<TypeRow>
{
};

TEST_P(NewsTypeModelRows, FieldByField)
{
    const NewsTypeModel actual = NewsTypeModel::instanceFromDict(json(GetParam().json));
    const auto text = [](const char* value) { return value ? QString::fromUtf8(value) : QString(); };
    expectField("imageUrl", actual.imageUrl, text(GetParam().imageUrl));
    expectField("newsTypeID", actual.newsTypeID, text(GetParam().newsTypeID));
    expectField("newsTypeName", actual.newsTypeName, text(GetParam().newsTypeName));
    expectField("isRecommend", actual.isRecommend, text(GetParam().isRecommend));
}

// nullptr expects no value; newsTypeID and isRecommend read "(null)" when missing or of a wrong
// kind, while imageUrl and newsTypeName have no value.
const TypeRow kTypeRows[] = {
    { "as text", R"({"imageUrl":"http://h/i.png","newsTypeId":"8","newsTypeName":"娱乐","isRecommend":"1"})", "http://h/i.png", "8", "娱乐", "1" },
    { "numbers and booleans", R"({"newsTypeId":8,"isRecommend":true})", nullptr, "8", nullptr, "1" },
    { "not recommended", R"({"isRecommend":false,"newsTypeName":"时尚"})", nullptr, "(null)", "时尚", "0" },
    { "empty object", "{}", nullptr, "(null)", nullptr, "(null)" },
    { "wrong kinds under text keys", R"({"imageUrl":[],"newsTypeName":null})", nullptr, "(null)", nullptr, "(null)" },
};

INSTANTIATE_TEST_SUITE_P(Objects, NewsTypeModelRows, testing::ValuesIn(kTypeRows), RowNamed());

} // namespace

TEST(NewsRecordsTest, AnythingButAnObjectGivesRecordsWithoutValues)
{
    // Arrays, text, numbers, booleans, null and undefined are all not objects.
    const QJsonValue notObjects[]
        = { QJsonArray{ 1, 2 }, QJsonValue(QStringLiteral("text")), QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(7), QJsonValue(true) };
    // Each such value gives every field of both records no value, not the "(null)" or empty text a
    // missing key leaves.
    for (const QJsonValue& value : notObjects) {
        const NewsModel item = NewsModel::instanceFromDict(value);
        for (const QString& field : { item.newsInfoID, item.title, item.scanCount, item.isOriginal, item.originalName, item.newsType, item.newsSource,
                 item.coverImgURL, item.classifyName, item.town, item.actInfoType, item.actBeginTime })
            EXPECT_TRUE(field.isNull()) << field.toStdString();
        const NewsTypeModel type = NewsTypeModel::instanceFromDict(value);
        for (const QString& field : { type.imageUrl, type.newsTypeID, type.newsTypeName, type.isRecommend })
            EXPECT_TRUE(field.isNull()) << field.toStdString();
    }
}
