// The initial-letter index: the generated table's telling rows and letter set, the lookup outside
// the table, the directory group of a star's name, and the first Latin character of a name.
#include "content/stars/index/InitialLetters.h"
#include "content/stars/index/HanziInitialLetterTable.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The 23 lowercase letters, in sorted order, that the table may hold; i, u and v are not among
// them. The order matters because the last check compares it with the sorted contents of a
// std::set.
constexpr std::string_view kLetterSet = "abcdefghjklmnopqrstwxyz";

// One ideograph of the table, given as a single UTF-16 unit, and the letter it must be filed
// under.
struct TableRow
{
    const char* name;
    char16_t ideograph;
    char letter;
};

class TableRowTest : public testing::TestWithParam<TableRow>
{
};

TEST_P(TableRowTest, TheIdeographIsFiledUnderItsLetter) { EXPECT_EQ(InitialLetters::hanziInitialLetter(GetParam().ideograph), GetParam().letter); }

// The rows cover the first and last entries of the table and some polyphonic characters, each of
// which holds a single reading in the table, e.g. 长 under z and 行 under x.
INSTANTIATE_TEST_SUITE_P(InitialLetters, TableRowTest,
    testing::Values(TableRow{ "first entry yi", u'一', 'y' }, TableRow{ "ding", u'丁', 'd' }, TableRow{ "kao", u'丂', 'k' },
        TableRow{ "qi", u'七', 'q' }, TableRow{ "san", u'三', 's' }, TableRow{ "wang", u'王', 'w' }, TableRow{ "li", u'李', 'l' },
        TableRow{ "zhang", u'张', 'z' }, TableRow{ "liu", u'刘', 'l' }, TableRow{ "chen", u'陈', 'c' }, TableRow{ "huang", u'黄', 'h' },
        TableRow{ "zhang long", u'长', 'z' }, TableRow{ "zhong heavy", u'重', 'z' }, TableRow{ "xing", u'行', 'x' }, TableRow{ "ceng", u'曾', 'c' },
        TableRow{ "dan", u'单', 'd' }, TableRow{ "chou", u'仇', 'c' }, TableRow{ "shen", u'沈', 's' }, TableRow{ "le", u'乐', 'l' },
        TableRow{ "hui", u'会', 'h' }, TableRow{ "last entry yu", u'龥', 'y' },
        // Ideographs the transliteration leaves alone, read by hand.
        TableRow{ "shike decagram", u'兙', 's' }, TableRow{ "jialun gallon", u'嗧', 'j' }, TableRow{ "liwa centigram", u'甅', 'l' }),
    RowNamed());

TEST(InitialLetterTable, EveryEntryIsOneOfTheTwentyThreeLettersAndEachOccurs)
{
    // The table spans U+4E00 to U+9FA5, the code points just inside the two edges that the outside
    // rows below probe: 0x9FA5 − 0x4E00 + 1 = 0x51A6 = 20902 entries.
    ASSERT_EQ(hanziInitialTableSize, 20902u);
    std::set<char> seen;
    for (std::size_t i = 0; i < hanziInitialTableSize; ++i) {
        const char letter = hanziInitialTable[i];
        // On a failure, the message names the code point in hex and the letter found.
        ASSERT_NE(kLetterSet.find(letter), std::string_view::npos) << "U+" << std::hex << (hanziInitialTableFirst + i) << " has '" << letter << "'";
        seen.insert(letter);
    }
    // A std::set iterates in sorted order, so this string equals kLetterSet only if every one of
    // the 23 letters occurs at least once.
    EXPECT_EQ(std::string(seen.begin(), seen.end()), kLetterSet);
}

struct OutsideRow
{
    const char* name;
    char16_t unit;
    char letter;
};

class OutsideTableTest : public testing::TestWithParam<OutsideRow>
{
};

// Outside the table the unit's low byte is returned as the letter: 'E' stays 'E', U+4DFF gives
// 0xFF, U+9FA6 gives 0xA6, U+3042 gives 0x42, which is 'B', and U+3000 gives 0.
TEST_P(OutsideTableTest, AUnitOutsideTheTableGivesItsLowEightBits)
{
    EXPECT_EQ(InitialLetters::hanziInitialLetter(GetParam().unit), GetParam().letter);
}

INSTANTIATE_TEST_SUITE_P(InitialLetters, OutsideTableTest,
    testing::Values(OutsideRow{ "lower latin", u'e', 'e' }, OutsideRow{ "upper latin", u'E', 'E' }, OutsideRow{ "digit", u'7', '7' },
        OutsideRow{ "just before the table", u'\u4DFF', '\xFF' }, OutsideRow{ "just past the table", u'\u9FA6', '\xA6' },
        OutsideRow{ "hiragana a", u'\u3042', 'B' }, OutsideRow{ "ideographic space", u'\u3000', '\0' }),
    RowNamed());

struct GroupRow
{
    const char* name;
    // isAttention is passed as text, as it comes from the server.
    QString starName;
    QString isAttention;
    QString group;
};

class GroupTest : public testing::TestWithParam<GroupRow>
{
};

// The followed heading is given for "1" and for "1x", but not for "11", "2", "0" or kNull; all of
// those fall back to the name. From the name: a table ideograph gives its letter and a Latin
// letter is upper-cased; digits, signs, units past the table, a zero low byte, the lead unit of a
// surrogate pair (0xD83D, low byte '=') and an empty name all give "#".
TEST_P(GroupTest, TheNameAndFollowStateGiveTheDirectoryGroup)
{
    EXPECT_EQ(InitialLetters::nameFirstLetter(GetParam().starName, GetParam().isAttention), GetParam().group);
}

// Rows that pass this text as isAttention are filed by their name, the same as with "0".
const QString kNull = QStringLiteral("(null)");

INSTANTIATE_TEST_SUITE_P(InitialLetters, GroupTest,
    testing::Values(GroupRow{ "zhang", QStringLiteral("张学友"), kNull, QStringLiteral("Z") },
        GroupRow{ "wang", QStringLiteral("王菲"), QStringLiteral("0"), QStringLiteral("W") },
        GroupRow{ "lower latin e", QStringLiteral("eason"), kNull, QStringLiteral("E") },
        GroupRow{ "upper latin e", QStringLiteral("Eason"), kNull, QStringLiteral("E") },
        GroupRow{ "digit", QStringLiteral("5566"), kNull, QStringLiteral("#") },
        GroupRow{ "sign", QStringLiteral("+乐团"), kNull, QStringLiteral("#") },
        GroupRow{ "last ideograph of the table", QStringLiteral("龥"), kNull, QStringLiteral("Y") },
        GroupRow{ "just past the table", QStringLiteral("\u9FA6"), kNull, QStringLiteral("#") },
        GroupRow{ "hiragana a reads as b", QStringLiteral("あゆみ"), kNull, QStringLiteral("B") },
        GroupRow{ "low eight bits zero", QStringLiteral("\u3000a"), kNull, QStringLiteral("#") },
        GroupRow{ "surrogate pair lead unit", QStringLiteral("😀"), kNull, QStringLiteral("#") },
        GroupRow{ "empty", QString(), kNull, QStringLiteral("#") },
        GroupRow{ "followed latin", QStringLiteral("Eason"), QStringLiteral("1"), QStringLiteral("已关注") },
        GroupRow{ "followed empty name", QString(), QStringLiteral("1"), QStringLiteral("已关注") },
        GroupRow{ "followed by leading digits", QStringLiteral("王菲"), QStringLiteral("1x"), QStringLiteral("已关注") },
        GroupRow{ "attention two", QStringLiteral("王菲"), QStringLiteral("2"), QStringLiteral("W") },
        GroupRow{ "attention eleven", QStringLiteral("王菲"), QStringLiteral("11"), QStringLiteral("W") }),
    RowNamed());

struct FirstRow
{
    const char* name;
    QString text;
    QString first;
};

class FirstCharactorTest : public testing::TestWithParam<FirstRow>
{
};

// Latin letters lose their marks and are upper-cased, and so are Greek ones (όλα gives capital
// omicron). A table ideograph gives its upper-case letter. Leading combining marks are skipped, so
// only marks gives an empty string. Hangul, kana, digits, signs, supplementary-plane characters
// (taken as a whole surrogate pair) and a lone high surrogate are returned unchanged.
TEST_P(FirstCharactorTest, TheNameStartsWithThisLatinCharacter) { EXPECT_EQ(InitialLetters::firstCharactor(GetParam().text), GetParam().first); }

INSTANTIATE_TEST_SUITE_P(InitialLetters, FirstCharactorTest,
    testing::Values(FirstRow{ "ideograph", QStringLiteral("张三"), QStringLiteral("Z") },
        FirstRow{ "lower latin", QStringLiteral("abc"), QStringLiteral("A") }, FirstRow{ "acute", QStringLiteral("émile"), QStringLiteral("E") },
        FirstRow{ "ring", QStringLiteral("Ångström"), QStringLiteral("A") }, FirstRow{ "tilde", QStringLiteral("ñu"), QStringLiteral("N") },
        FirstRow{ "pinyin tone mark", QStringLiteral("ǎi"), QStringLiteral("A") },
        FirstRow{ "leading combining mark", QStringLiteral("\u0301o"), QStringLiteral("O") },
        FirstRow{ "only combining marks", QStringLiteral("\u0301\u0300"), QString() },
        FirstRow{ "greek with tonos", QStringLiteral("όλα"), QStringLiteral("Ο") },
        FirstRow{ "hangul kept whole", QStringLiteral("한국"), QStringLiteral("한") },
        FirstRow{ "kana kept", QStringLiteral("あゆみ"), QStringLiteral("あ") },
        FirstRow{ "digit kept", QStringLiteral("5566"), QStringLiteral("5") }, FirstRow{ "sign kept", QStringLiteral("#tag"), QStringLiteral("#") },
        FirstRow{ "surrogate pair kept whole", QStringLiteral("😀a"), QStringLiteral("😀") },
        FirstRow{ "ideograph past the table kept", QStringLiteral("𠀀"), QStringLiteral("𠀀") },
        FirstRow{ "lone high surrogate", QString(QChar(0xD83D)) + u'a', QString(QChar(0xD83D)) }, FirstRow{ "empty", QString(), QString() }),
    RowNamed());

} // namespace
