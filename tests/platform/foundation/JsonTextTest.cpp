/*
 * Pins down, by a table over one sample object, how JsonText turns each kind of JSON value into a
 * describing text, a sent text, an integer and a flag. Reading integers from texts is tested at
 * the 64-bit edges, where it clamps rather than wraps, through both QString and Latin-1 key
 * lookups. Latin-1 keys are also checked against QString keys over objects whose shapes change,
 * including a key whose buffer is rewritten between lookups.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/foundation/JsonText.h"

namespace {

// One member of each JSON type, plus texts that start with digits, blanks and a sign, or hold only
// letters.
QJsonObject sample()
{
    return QJsonDocument::fromJson(R"({
        "text": "星光", "int": 42, "negative": -7, "big": 12345678901234, "real": 3.5,
        "yes": true, "no": false, "nothing": null, "list": [1, "a"], "object": {"k": "v"},
        "leading": "12abc", "word": "abc", "spaced": "  -8 ", "yesText": "YES", "zeroText": "007", "tText": "true"
    })")
        .object();
}

struct Case
{
    const char* key;
    const char* describe;
    // A null text is expected for null, arrays, objects and absent keys.
    const char* asSent; // nullptr: a null text
    qint64 integer;
    bool flag;
};

// Examples: "real" 3.5 gives integer 3. "leading" "12abc" gives 12 with flag true. "yesText" "YES"
// and "tText" "true" give integer 0 yet flag true. "word" "abc" gives 0 and false. null describes
// as "<null>", but an absent key as "(null)".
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

} // namespace

TEST(JsonTextTest, ReadsEveryKindOfValueByTheSameRules)
{
    const QJsonObject object = sample();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(JsonText::describe(object, key), QString::fromUtf8(c.describe));
        const QString sent = JsonText::asSent(object, key);
        // Null results need the isNull check, since equality alone cannot tell a null text from an
        // empty one.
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
    // 23 digits clamp to the maximum, or with a minus sign to the minimum. The double 1e300 clamps
    // to the maximum too, and a null text reads 0.
    EXPECT_EQ(JsonText::integerFromText(QStringLiteral("99999999999999999999999")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonText::integerFromText(QStringLiteral("-99999999999999999999999")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(JsonText::integer(QJsonValue(1e300)), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonText::integerFromText(QString()), 0);
}

namespace {

struct IntegerTextRow
{
    const char* name;
    const char* text;
    qint64 integer;
};

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// One test per IntegerTextRow, named by the row's name.
class JsonTextIntegerTextTest : public ::testing::TestWithParam<IntegerTextRow>
{
};

} // namespace

// A text is read by its leading digits after blanks and one sign; past either end of 64 bits it
// clamps to that end, and the minimum, one farther from zero than the maximum, is read exactly.
TEST_P(JsonTextIntegerTextTest, ReadsTheLeadingDigitsAndClampsAtTheEdgesOf64Bits)
{
    const IntegerTextRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(JsonText::integerFromText(text), row.integer);
    // The same text inside a reply, where a server sends its numbers as texts.
    const QJsonObject reply{ { QStringLiteral("errorcode"), text } };
    // The same text must read alike through both key overloads of integer.
    EXPECT_EQ(JsonText::integer(reply, QStringLiteral("errorcode")), row.integer);
    EXPECT_EQ(JsonText::integer(reply, QLatin1StringView("errorcode")), row.integer);
}

// Examples: "MinPlusOne" reads kMin + 1, just inside the edge. "Fraction" "3.99" stops at the dot
// and reads 3, and "Exponent" "1e3" reads 1. "TwoSigns" and "BlankAfterSign" read 0, since one
// sign must be followed directly by digits. Full-width digits are not read as digits and give 0.
INSTANTIATE_TEST_SUITE_P(Edges, JsonTextIntegerTextTest,
    ::testing::Values(IntegerTextRow{ "Max", "9223372036854775807", kMax }, IntegerTextRow{ "MaxPlusOne", "9223372036854775808", kMax },
        IntegerTextRow{ "MaxWithPlusSign", "+9223372036854775807", kMax }, IntegerTextRow{ "MaxMinusOne", "9223372036854775806", kMax - 1 },
        IntegerTextRow{ "MaxTimesTen", "92233720368547758070", kMax }, IntegerTextRow{ "MaxAfterZeros", "00000009223372036854775807", kMax },
        IntegerTextRow{ "MaxThenLetters", "9223372036854775807abc", kMax }, IntegerTextRow{ "Min", "-9223372036854775808", kMin },
        IntegerTextRow{ "MinMinusOne", "-9223372036854775809", kMin }, IntegerTextRow{ "MinPlusOne", "-9223372036854775807", kMin + 1 },
        IntegerTextRow{ "MinBetweenBlanks", " \t\n-9223372036854775808 ", kMin },
        IntegerTextRow{ "MinThenDigitsPastIt", "-92233720368547758080", kMin }, IntegerTextRow{ "LongPositive", "99999999999999999999999", kMax },
        IntegerTextRow{ "LongNegative", "-99999999999999999999999", kMin }, IntegerTextRow{ "SmallNegative", "-42", -42 },
        IntegerTextRow{ "NegativeZero", "-0", 0 }, IntegerTextRow{ "SignOnly", "-", 0 }, IntegerTextRow{ "TwoSigns", "--5", 0 },
        IntegerTextRow{ "BlankAfterSign", "- 5", 0 }, IntegerTextRow{ "Blanks", "   ", 0 }, IntegerTextRow{ "Empty", "", 0 },
        IntegerTextRow{ "FullWidthDigits", "１２", 0 }, IntegerTextRow{ "Fraction", "3.99", 3 }, IntegerTextRow{ "Exponent", "1e3", 1 }),
    [](const ::testing::TestParamInfo<IntegerTextRow>& info) { return std::string(info.param.name); });

// A Latin-1 key reads what the same key as text reads, over the objects of a list whatever their
// shapes, and a key whose buffer now holds another text reads that text's member.
TEST(JsonTextTest, LatinKeysReadEveryObjectOfAListWhateverItsShape)
{
    // The objects shift, drop and rename keys between reads, then return to the first shape.
    const char* const objects[] = {
        R"({"a":1,"b":2,"c":3})",
        R"({"b":5,"c":6})", // every key one place earlier
        R"({"a":7,"bb":8,"c":9})", // another key where "b" was
        R"({})",
        R"({"c":"x","d":null})",
        R"({"a":1,"b":2,"c":3})",
    };
    QByteArray buffer("b");
    for (const char* json : objects) {
        SCOPED_TRACE(json);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // Each key is looked up both as a Latin-1 view and as a QString, over every shape.
        for (const QLatin1StringView key : { QLatin1StringView("b"), QLatin1StringView("c"), QLatin1StringView("a") }) {
            SCOPED_TRACE(key.data());
            const QString text = QString(key);
            EXPECT_EQ(JsonText::describe(object, key), JsonText::describe(object, text));
            EXPECT_EQ(JsonText::integer(object, key), JsonText::integer(object, text));
        }
        // The same place in memory, another text: "b" then "c".
        for (const char letter : { 'b', 'c' }) {
            // Rewriting the buffer keeps the view's address while changing its text, so the result
            // must follow the text.
            buffer[0] = letter;
            EXPECT_EQ(JsonText::describe(object, QLatin1StringView(buffer)), JsonText::describe(object, QString(QLatin1Char(letter))));
        }
    }
}
