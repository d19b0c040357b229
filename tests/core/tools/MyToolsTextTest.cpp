/*
 * Checks the text helpers of MyTools and the reply-markup reader by their results: digests, random
 * strings, hex text, weekday and date text, measured text sizes, and the styled text built from
 * stored comment markup. The date tests build their inputs in fixed zones. The one that depends on
 * the device zone sets TZ and restores it before any assertion runs. The markup cases form a table
 * fed to a parameterised test, which walks every displayed character and checks its colour, link
 * and font size against the one expected name span. Each environment change is undone right after
 * the call it affects, so later tests see the old setting.
 */
#include "core/tools/MyTools.h"
#include "core/tools/ReplyMarkup.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

// --- Strings of the wire protocol -------------------------------------------------------------

TEST(MyToolsTextTest, Md5OfUtf8BytesUpToTheFirstNul)
{
    // The last row puts a NUL after abc and expects the same digest as the abc row, so only the
    // UTF-8 bytes before the first NUL are hashed.
    const struct
    {
        QString text;
        const char* md5;
    } cases[] = {
        { QString(), "d41d8cd98f00b204e9800998ecf8427e" },
        { QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72" },
        { QStringLiteral("中文"), "a7bac2239fcdcb3a067903d8077c4a07" },
        { QStringLiteral("密码Pa55"), "37f720c3204ff5bc905a22b118c83160" },
        { QString::fromUtf16(u"abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72" },
    };
    // The text goes into the failure message so a failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(MyTools::getMd5_32Bit(c.text), QLatin1String(c.md5)) << c.text.toStdString();
}

TEST(MyToolsTextTest, RandomStringsUseTheWholeAlphabetOfTheirCase)
{
    // randomString must give 24 characters drawn from digits and capital letters. The lower-case
    // helper gives exactly the asked length, drawn from digits and small letters.
    const QRegularExpression upper(QStringLiteral("^[0-9A-Z]{24}$"));
    const QRegularExpression lower(QStringLiteral("^[0-9a-z]{6}$"));
    QSet<QChar> seenUpper;
    QSet<QChar> seenLower;
    // Every string is collected so that repeats show up: 300 distinct entries means no two calls
    // returned the same text.
    QSet<QString> distinct;
    for (int i = 0; i < 300; ++i) {
        const QString text = MyTools::randomString();
        // ASSERT rather than EXPECT stops the test at the first malformed string, before its
        // characters reach the alphabet sets.
        ASSERT_TRUE(upper.match(text).hasMatch()) << text.toStdString();
        distinct.insert(text);
        for (QChar c : text)
            seenUpper.insert(c);
        const QString prefix = MyTools::randomLowerCaseStringWithLength(6);
        ASSERT_TRUE(lower.match(prefix).hasMatch()) << prefix.toStdString();
        for (QChar c : prefix)
            seenLower.insert(c);
    }
    // 7200 and 1800 draws: missing one of the 36 characters would be astronomically unlikely.
    EXPECT_EQ(seenUpper.size(), 36);
    EXPECT_EQ(seenLower.size(), 36);
    EXPECT_EQ(distinct.size(), 300);
    // A length of zero yields an empty string.
    EXPECT_EQ(MyTools::randomLowerCaseStringWithLength(0), QString());
}

TEST(MyToolsTextTest, HexTextRoundTrip)
{
    // Hex is taken over the UTF-8 bytes in lower case: A is 41, the line break is 0a and 中 is the
    // three bytes e4 b8 ad, giving 410ae4b8ad.
    EXPECT_EQ(MyTools::hexStringFromString(QStringLiteral("A\n中")), QStringLiteral("410ae4b8ad"));
    // Decoding accepts upper-case hex and reads the bytes back as UTF-8: E4B8AD gives 中 and 41
    // gives A.
    EXPECT_EQ(MyTools::stringFromHexString(QStringLiteral("E4B8AD41")), QStringLiteral("中A"));
    // The round trip covers an empty string, markup-like signs, and a character outside the basic
    // plane (the emoji), which takes four UTF-8 bytes.
    for (const QString& text : { QString(), QStringLiteral("星光 trail <br/>&"), QStringLiteral("\u2018😀") })
        EXPECT_EQ(MyTools::stringFromHexString(MyTools::hexStringFromString(text)), text);
}

// --- Dates ------------------------------------------------------------------------------------

TEST(MyToolsTextTest, WeekdayIsTakenInUtc)
{
    // 2024-01-01 was a Monday. At 02:00 in UTC+8 it is still Sunday in UTC.
    const QDateTime mondayEast(QDate(2024, 1, 1), QTime(2, 0), QTimeZone(8 * 3600));
    // Taking off the eight hours gives 18:00 on 31 December in UTC, so the Sunday name is expected
    // rather than Monday's.
    EXPECT_EQ(MyTools::getWeekDayFordate(mondayEast), QStringLiteral("周日"));

    // The names are in weekday order from Sunday, so they match the day offsets from 31 December
    // 2023.
    const char16_t* const names[] = { u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六" };
    for (int day = 0; day < 7; ++day) {
        // 23:59 UTC is the last minute of each day, so any conversion to a zone east of UTC would
        // land on the next day and fail the row.
        const QDateTime utc(QDate(2023, 12, 31).addDays(day), QTime(23, 59), Qt::UTC); // a Sunday onwards
        EXPECT_EQ(MyTools::getWeekDayFordate(utc), QString::fromUtf16(names[day])) << day;
    }
    // An invalid date time gives an empty string.
    EXPECT_EQ(MyTools::getWeekDayFordate(QDateTime()), QString());
}

TEST(MyToolsTextTest, DateFromStringReadsOnlyTheFullFormAsUtc)
{
    // Only the exact yyyy-MM-dd HH:mm:ss pattern is read, and the result is tagged as UTC rather
    // than local time.
    const std::optional<QDateTime> noon = MyTools::dateFromString(QStringLiteral("2024-03-05 12:00:00"));
    ASSERT_TRUE(noon.has_value());
    EXPECT_EQ(*noon, QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC));
    // Converting to UTC leaves the clock time at 12:00, which shows that parsing applied no zone
    // shift.
    EXPECT_EQ(noon->toUTC().time(), QTime(12, 0));

    // Each rejected row breaks one part of the pattern: missing seconds, unpadded fields, a
    // leading or trailing space, the ISO T separator, a day that does not exist, or hour 24. An
    // empty or arbitrary string also gives no value.
    for (const char* text : { "2024-03-05 12:00", "2024-3-5 12:00:00", " 2024-03-05 12:00:00", "2024-03-05 12:00:00 ", "2024-03-05T12:00:00",
             "2024-02-30 12:00:00", "2024-03-05 24:00:00", "", "not a date" })
        EXPECT_FALSE(MyTools::dateFromString(QString::fromUtf8(text)).has_value()) << text;
}

TEST(MyToolsTextTest, DateFormatShowsMinutesInTheDeviceTimeZone)
{
    // Both the old value and whether TZ was set at all are kept, so an unset TZ is unset again
    // instead of becoming empty.
    const QByteArray oldZone = qgetenv("TZ");
    const bool zoneWasSet = qEnvironmentVariableIsSet("TZ");
    // In the POSIX TZ form the minus sign marks a zone east of UTC.
    qputenv("TZ", "CST-8"); // eight hours ahead of UTC, like the phones the app is made for
    const QString local = MyTools::dateFormat(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59), Qt::LocalTime));
    // 16:07:59 UTC on 4 March plus eight hours is 00:07:59 on 5 March. The seconds are dropped,
    // not rounded, so 59 seconds does not turn 00:07 into 00:08.
    const QString fromUtc = MyTools::dateFormat(QDateTime(QDate(2024, 3, 4), QTime(16, 7, 59), Qt::UTC));
    // The zone is restored before the assertions, so a failure cannot leave TZ changed for later
    // tests.
    zoneWasSet ? qputenv("TZ", oldZone) : qunsetenv("TZ");

    EXPECT_EQ(local, QStringLiteral("2024-03-05 09:07"));
    EXPECT_EQ(fromUtc, QStringLiteral("2024-03-05 00:07"));
    // An invalid date time formats as an empty string.
    EXPECT_EQ(MyTools::dateFormat(QDateTime()), QString());
}

// --- Text measuring ---------------------------------------------------------------------------

TEST(MyToolsTextTest, MeasuredHeightGrowsWithTextAndShrinkingWidth)
{
    const QString sentence = QStringLiteral("明星今天出现在北京的活动现场，粉丝们排起了长队 ");
    // A single character in a very wide box takes one line, so its height must be above the
    // 15-point size yet below two lines.
    const qreal oneLine = MyTools::heightForTextWithTextWidth(1000, QStringLiteral("星"), 15);
    EXPECT_GT(oneLine, 15);
    EXPECT_LT(oneLine, 30);
    // Empty text measures zero height.
    EXPECT_EQ(MyTools::heightForTextWithTextWidth(300, QString(), 15), 0);

    const qreal short300 = MyTools::heightForTextWithTextWidth(300, sentence, 15);
    const qreal long300 = MyTools::heightForTextWithTextWidth(300, sentence.repeated(4), 15);
    // The same text in half the width must need more lines. Just below, a larger font must also
    // give a greater height.
    const qreal long150 = MyTools::heightForTextWithTextWidth(150, sentence.repeated(4), 15);
    EXPECT_GT(long300, short300);
    EXPECT_GT(long150, long300);
    EXPECT_GT(MyTools::heightForTextWithTextWidth(300, sentence, 20), short300);
    // A long word still wraps, between its characters.
    EXPECT_GT(MyTools::heightForTextWithTextWidth(100, QString(200, QLatin1Char('w')), 15), 3 * oneLine);
    // The measuring box is 1000 points high.
    EXPECT_LE(MyTools::heightForTextWithTextWidth(50, sentence.repeated(100), 15), 1000);
}

TEST(MyToolsTextTest, SingleLineWidthGrowsWithTextAndFontSize)
{
    // This is the width of a two-character string at 15 points. Doubling the text or the font size
    // must grow it by more than half.
    const qreal one = MyTools::widthForSingleLineWithString(QStringLiteral("粉丝"), 15);
    EXPECT_GT(one, 15);
    EXPECT_GT(MyTools::widthForSingleLineWithString(QStringLiteral("粉丝粉丝"), 15), one * 1.5);
    EXPECT_GT(MyTools::widthForSingleLineWithString(QStringLiteral("粉丝"), 30), one * 1.5);
    // Empty text measures zero width.
    EXPECT_EQ(MyTools::widthForSingleLineWithString(QString(), 15), 0);
    // At 15 points, 500 characters would run far past 1000 points on one line, so this checks that
    // the width is capped at 1000.
    EXPECT_LE(MyTools::widthForSingleLineWithString(QStringLiteral("星").repeated(500), 15), 1000);
}

// --- Reply markup -----------------------------------------------------------------------------

namespace {
// One row of the markup table: the stored wire text, the text expected on screen, and the span
// that must be coloured and linked.
struct MarkupCase
{
    const char* name;
    QString stored;
    QString display;
    // This index is in the displayed text, where the two-character 回复 prefix is kept, so a name
    // right after it starts at 2.
    int nameStart; // -1: no coloured, linked part
    // The length counts the @ and the colon: @小星: is 4 characters and @N: is 3.
    int nameLength;
};

// The two opening tags differ only in their quotes, and both are read as the reply tag.
const QString kSingle = QStringLiteral("<font color='#00377F'>");
const QString kDouble = QStringLiteral("<font color=\"#00377F\">");
const QString kClose = QStringLiteral("</font>");
// The mark ReplyMarkup puts after a typed <. When reading, one mark after a < is removed and the <
// is shown plainly, so a typed tag stays text: a< plus two marks plus b shows as a< plus one mark
// plus b.
const QString kInert = QString(QChar(ReplyMarkup::kInertMark));

// Rows with nameStart -1 expect every character in the plain colour with no link. A closing tag
// after the first one stays in the shown text. With the 回复 prefix but no closing tag, the opening
// tag is dropped and nothing is styled. Without the prefix at the very start, the text is shown as
// stored apart from removed line breaks.
const MarkupCase kMarkupCases[] = {
    { "single-quoted tag", "回复" + kSingle + "@小星:" + kClose + "谢谢", QStringLiteral("回复@小星:谢谢"), 2, 4 },
    { "double-quoted tag", "回复" + kDouble + "@小星:" + kClose + "谢谢", QStringLiteral("回复@小星:谢谢"), 2, 4 },
    // Only the reply the app writes, at the very start, is one: other text is shown as written.
    { "text before the tag makes no reply", "别的回复" + kSingle + "@N:" + kClose + "A", "别的回复" + kSingle + "@N:" + kClose + "A", -1, 0 },
    { "line breaks removed", "回复" + kSingle + "@N:" + kClose + "A<br/>B", QStringLiteral("回复@N:AB"), 2, 3 },
    { "markup characters in the answer stay text", "回复" + kSingle + "@N:" + kClose + "<b>&amp;</b>", QStringLiteral("回复@N:<b>&amp;</b>"), 2, 3 },
    { "closing tag before the opening one", kClose + "回复" + kSingle + "@N:" + kClose + "A", kClose + "回复" + kSingle + "@N:" + kClose + "A", -1,
        0 },
    { "no markup, line break joins words", QStringLiteral("hello<br/>world"), QStringLiteral("helloworld"), -1, 0 },
    { "no closing tag", "回复" + kSingle + "@N:A", QStringLiteral("回复@N:A"), -1, 0 },
    { "only the opening tag", kSingle, kSingle, -1, 0 },
    { "a closing tag in the answer", "回复" + kSingle + "@N:" + kClose + "a" + kClose + "b", "回复@N:a" + kClose + "b", 2, 3 },
    { "tags a user typed, made inert", "回复<" + kInert + "font color='#00377F'>@x:<" + kInert + "/font>hi", "回复" + kSingle + "@x:" + kClose + "hi",
        -1, 0 },
    { "an inert line break", "a<" + kInert + "br/>b", QStringLiteral("a<br/>b"), -1, 0 },
    { "a mark the user typed after a \"<\"", "a<" + kInert + kInert + "b", "a<" + kInert + "b", -1, 0 },
    { "empty name", "回复" + kSingle + kClose + "A", QStringLiteral("回复A"), -1, 0 },
    { "name also found in the prefix", "回复" + kSingle + "复" + kClose + "A", QStringLiteral("回复复A"), 2, 1 },
    { "empty text", QString(), QString(), -1, 0 },
};

// Each row of kMarkupCases runs as its own test.
class MyToolsMarkupTest : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(MyToolsMarkupTest, ReplyMarkupBecomesStyledText)
{
    const MarkupCase& c = GetParam();
    // The two colours the styled text may use: the first for ordinary characters, the second for
    // the name span.
    const QColor text(20, 20, 20);
    const QColor name(20, 114, 173);
    const AttributedString styled = MyTools::formatContentConversion(c.stored);
    EXPECT_EQ(styled.text(), c.display);
    // Wrapping is allowed between any two characters, so long unbroken runs still fit the width.
    EXPECT_TRUE(styled.paragraphStyle().wrapAtCharacterBoundaries);
    for (int i = 0; i < c.display.size(); ++i) {
        const AttributedString::Run at = styled.attributesAt(i);
        // The span comes from the row's indices, not from searching the text. In the row whose
        // name is 复, a search would find the 复 of the prefix at index 1, while the name starts at
        // 2.
        const bool inName = c.nameStart >= 0 && i >= c.nameStart && i < c.nameStart + c.nameLength;
        EXPECT_EQ(at.color, inName ? name : text) << "at " << i;
        // Only name characters carry a link, and it must be the product site from ReplyMarkup.
        // Every other character has no link.
        EXPECT_EQ(at.link, inName ? std::optional<QUrl>(ReplyMarkup::productSite()) : std::nullopt) << "at " << i;
        // Every character, inside the name or not, uses the 15-point size.
        EXPECT_EQ(at.fontSize, 15.0) << "at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, MyToolsMarkupTest, ::testing::ValuesIn(kMarkupCases), RowNamed());

} // namespace

TEST(MyToolsTextTest, ReplyLinkTargetComesFromTheSetting)
{
    const QByteArray old = qgetenv("MIRELO_PRODUCT_SITE");
    // The setting that productSite reads is replaced for one call and restored before checking, so
    // other tests keep the default link.
    const bool wasSet = qEnvironmentVariableIsSet("MIRELO_PRODUCT_SITE");
    qputenv("MIRELO_PRODUCT_SITE", "https://fans.mirelo.test/app");
    const AttributedString styled = MyTools::formatContentConversion("回复" + kSingle + "@N:" + kClose + "A");
    wasSet ? qputenv("MIRELO_PRODUCT_SITE", old) : qunsetenv("MIRELO_PRODUCT_SITE");
    // Index 2 is the @ that starts the name span, the first linked character.
    EXPECT_EQ(styled.attributesAt(2).link, QUrl(QStringLiteral("https://fans.mirelo.test/app")));
}

TEST(MyToolsTextTest, StyledReplyMeasuresTallerWhenLonger)
{
    // A one-character answer after the name fits in one line at 300 points. An 80-character answer
    // must take more than two lines.
    const AttributedString shortReply = MyTools::formatContentConversion("回复" + kSingle + "@N:" + kClose + "好");
    const AttributedString longReply = MyTools::formatContentConversion("回复" + kSingle + "@N:" + kClose + QStringLiteral("好").repeated(80));
    const qreal oneLine = shortReply.boundingHeight(300);
    EXPECT_GT(oneLine, 15);
    EXPECT_GT(longReply.boundingHeight(300), 2 * oneLine);
    // An empty styled string has no height.
    EXPECT_EQ(AttributedString().boundingHeight(300), 0);
}
