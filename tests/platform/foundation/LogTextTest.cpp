/*
 * Checks LogText::escaped against a table of inputs. C0 controls, DEL and C1 come out as backslash
 * escapes: \r, \n and \t by letter, the others as \x and two hex digits. A backslash is doubled,
 * and every other character, including other scripts and the no-break space, comes out as it came.
 */
#include <gtest/gtest.h>

#include "platform/foundation/LogText.h"

TEST(LogTextTest, ControlCharactersAreWrittenAsEscapesAndEverythingElseAsItCame)
{
    struct Case
    {
        const char* name;
        QString text;
        QString written;
    };
    // Doubling the backslash keeps a literal "\x1b" in the input (written "\\x1b") apart from a
    // real escape character (written "\x1b").
    const Case cases[] = {
        { "nothing", QString(), QString() },
        { "plain text", QStringLiteral("text/html; charset=utf-8"), QStringLiteral("text/html; charset=utf-8") },
        { "other scripts", QStringLiteral("暂不支持 é"), QStringLiteral("暂不支持 é") },
        { "an escape sequence", QStringLiteral("a\x1b[31mb"), QStringLiteral("a\\x1b[31mb") },
        { "line breaks and a tab", QStringLiteral("a\r\nb\tc"), QStringLiteral("a\\r\\nb\\tc") },
        { "a nul", QString(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("a\\x00b") },
        { "the first and last of C0", QString(QChar(u'\x01')) + QChar(u'\x1f'), QStringLiteral("\\x01\\x1f") },
        { "DEL and C1", QString(QChar(u'\x7f')) + QChar(u'\x80') + QChar(u'\x9b') + QChar(u'\x9f'), QStringLiteral("\\x7f\\x80\\x9b\\x9f") },
        { "the printable neighbours", QStringLiteral(" ~") + QChar(u'\xa0'), QStringLiteral(" ~") + QChar(u'\xa0') },
        { "a backslash", QStringLiteral("a\\x1b"), QStringLiteral("a\\\\x1b") },
    };
    for (const Case& c : cases) {
        // All rows share one EXPECT, so the name tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogText::escaped(c.text), c.written);
    }
}
