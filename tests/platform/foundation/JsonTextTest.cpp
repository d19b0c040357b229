#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/foundation/JsonText.h"

namespace {

QJsonObject sample()
{
    return QJsonDocument::fromJson(R"({
        "text": "星光", "int": 42, "negative": -7, "big": 12345678901234, "real": 3.5,
        "yes": true, "no": false, "nothing": null, "list": [1, "a"], "object": {"k": "v"},
        "leading": "12abc", "word": "abc", "spaced": "  -8 ", "yesText": "YES", "zeroText": "007", "tText": "true"
    })").object();
}

struct Case
{
    const char* key;
    const char* describe;
    const char* asSent; // nullptr: a null text
    qint64 integer;
    bool flag;
};

const Case kCases[] = {
    { "text", "星光", "星光", 0, false },
    { "int", "42", "42", 42, true },
    { "negative", "-7", "-7", -7, true },
    { "big", "12345678901234", "12345678901234", 12345678901234LL, true },
    { "real", "3.5", "3.5", 3, true },
    { "yes", "1", "1", 1, true },
    { "no", "0", "0", 0, false },
    { "nothing", "<null>", nullptr, 0, false },
    { "list", "[1,\"a\"]", nullptr, 0, false },
    { "object", "{\"k\":\"v\"}", nullptr, 0, false },
    { "missing", "(null)", nullptr, 0, false },
    { "leading", "12abc", "12abc", 12, true },
    { "word", "abc", "abc", 0, false },
    { "spaced", "  -8 ", "  -8 ", -8, true },
    { "yesText", "YES", "YES", 0, true },
    { "zeroText", "007", "007", 7, true },
    { "tText", "true", "true", 0, true },
};

}

TEST(JsonTextTest, ReadsEveryKindOfValueByTheSameRules)
{
    const QJsonObject object = sample();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(JsonText::describe(object, key), QString::fromUtf8(c.describe));
        const QString sent = JsonText::asSent(object, key);
        if (c.asSent)
            EXPECT_EQ(sent, QString::fromUtf8(c.asSent));
        else
            EXPECT_TRUE(sent.isNull());
        EXPECT_EQ(JsonText::integer(object, key), c.integer);
        EXPECT_EQ(JsonText::flag(object, key), c.flag);
    }
}

TEST(JsonTextTest, IntegerTextsSaturateInsteadOfOverflowing)
{
    EXPECT_EQ(JsonText::integerFromText(QStringLiteral("99999999999999999999999")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonText::integerFromText(QStringLiteral("-99999999999999999999999")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(JsonText::integer(QJsonValue(1e300)), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonText::integerFromText(QString()), 0);
}
