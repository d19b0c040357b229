#include <gtest/gtest.h>

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "platform/foundation/StoredText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject parsed(const char* json)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return object;
}

// What StoredText writes for the text it holds.
QString written(const StoredText& text)
{
    std::vector<char16_t> out(std::size_t(text.mostLength()) + 1, u'#');
    const qsizetype length = text.writeTo(out.data());
    EXPECT_LE(length, text.mostLength());
    return QString::fromUtf16(out.data(), length);
}

} // namespace

// The parser keeps a text as ASCII, as UTF-8 or, once it held an escape, as UTF-16; an object
// built in code keeps texts as ASCII or UTF-16. Each text of one character or more reads as Qt
// reads it; anything else holds no text.
TEST(StoredTextTest, TextsReadAsQtReadsThemWhateverTheirStorage)
{
    struct Row
    {
        const char* what;
        QJsonObject object; // the value under "v"
    };
    const Row rows[] = {
        { "ASCII", parsed(R"({"v":"http://img.mirelo.cn/img/star/101.png?w=240"})") },
        { "UTF-8", parsed(R"({"v":"林知夏出席「青屿」北京市新品发布会"})") },
        { "UTF-8 outside the basic plane", parsed(R"({"v":"🌟星光🌟"})") },
        { "one character", parsed(R"({"v":"1"})") },
        { "with an escape", parsed(R"({"v":"\u6797\u77e5\u590f \"quoted\"\n"})") },
        { "ASCII through an escape", parsed(R"({"v":"x\u0041"})") },
        { "built ASCII", QJsonObject{ { "v"_L1, u"2001"_s } } },
        { "built UTF-16", QJsonObject{ { "v"_L1, u"北京市朝阳区"_s } } },
        { "empty", parsed(R"({"v":""})") },
        { "built empty", QJsonObject{ { "v"_L1, QString() } } },
        { "a number", parsed(R"({"v":2001})") },
        { "true", parsed(R"({"v":true})") },
        { "null", parsed(R"({"v":null})") },
        { "a list", parsed(R"({"v":["a"]})") },
        { "an object", parsed(R"({"v":{"a":"b"}})") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QJsonValue value = row.object.value("v"_L1);
        const StoredText text = StoredText::valueOf(QCborMap::fromJsonObject(row.object), 0);
        const bool expectText = value.isString() && !value.toString().isEmpty();
        ASSERT_EQ(text.isText(), expectText);
        if (expectText)
            EXPECT_EQ(written(text), value.toString());
        else
            EXPECT_EQ(text.writeTo(nullptr), 0);
    }
}

// A member's key is compared with a name byte for byte, whatever its storage.
TEST(StoredTextTest, AKeyIsOnlyItsOwnName)
{
    struct Row
    {
        const char* json; // one member
        QLatin1StringView name;
        bool is;
    };
    const Row rows[] = {
        { R"({"title":1})", "title"_L1, true },
        { R"({"ti\u0074le":1})", "title"_L1, true },
        { R"({"title":1})", "titles"_L1, false },
        { R"({"title":1})", "titl"_L1, false },
        { R"({"titlf":1})", "title"_L1, false },
        { R"({"Title":1})", "title"_L1, false },
        { R"({"标题":1})", "title"_L1, false },
        { R"({"\u6807\u9898":1})", "title"_L1, false },
        { R"({"":1})", "title"_L1, false },
        // A name is Latin-1: its bytes can spell another key's UTF-8.
        { "{\"\xC3\xA9t\xC3\xA9\":1}", QLatin1StringView("\xE9t\xE9"), true },
        { "{\"\xC3\xA9t\xC3\xA9\":1}", QLatin1StringView("\xC3\xA9t\xC3\xA9"), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(StoredText::keyOf(QCborMap::fromJsonObject(parsed(row.json)), 0).is(row.name), row.is);
    }
    EXPECT_TRUE(StoredText::keyOf(QCborMap::fromJsonObject(QJsonObject{ { "title"_L1, 1 } }), 0).is("title"_L1));
}

// Members are told apart by their places; a place the object does not have holds nothing.
TEST(StoredTextTest, EveryPlaceOfTheObjectAndNoneOutside)
{
    const QCborMap object = QCborMap::fromJsonObject(parsed(R"({"b":"乙","a":"甲","c":3})"));
    // The parser keeps the keys sorted.
    EXPECT_TRUE(StoredText::keyOf(object, 0).is("a"_L1));
    EXPECT_EQ(written(StoredText::valueOf(object, 0)), u"甲"_s);
    EXPECT_TRUE(StoredText::keyOf(object, 1).is("b"_L1));
    EXPECT_EQ(written(StoredText::valueOf(object, 1)), u"乙"_s);
    EXPECT_TRUE(StoredText::keyOf(object, 2).is("c"_L1));
    EXPECT_FALSE(StoredText::valueOf(object, 2).isText());
    for (const qsizetype outside : { qsizetype(-1), qsizetype(3), qsizetype(1) << 40 }) {
        EXPECT_FALSE(StoredText::keyOf(object, outside).isText());
        EXPECT_FALSE(StoredText::keyOf(object, outside).is("a"_L1));
        EXPECT_FALSE(StoredText::valueOf(object, outside).isText());
    }
    EXPECT_FALSE(StoredText::keyOf(QCborMap(), 0).isText());
    EXPECT_FALSE(StoredText().is("a"_L1));
}
