// The stored text of a comment as the comment flow sends it: replies keep their wire form, and a
// tag the user typed (in the text or in a nickname) is made inert, so that reading the stored
// text back shows exactly what was typed.
#include "core/tools/ReplyMarkup.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kInert = QString(QChar(ReplyMarkup::kInertMark));

struct WriterRow
{
    std::string name;
    std::optional<QString> repliedTo; // the replied user's nickname; none for a plain comment
    QString typed;
    QString stored;
};

class ReplyMarkupWriter : public ::testing::TestWithParam<WriterRow>
{
};

TEST_P(ReplyMarkupWriter, StoresTheTypedTextSoThatItReadsBackAsTyped)
{
    const WriterRow& row = GetParam();
    const QString stored = row.repliedTo ? ReplyMarkup::replyContent(*row.repliedTo, row.typed) : ReplyMarkup::plainContent(row.typed);
    EXPECT_EQ(stored, row.stored);

    const AttributedString shown = ReplyMarkup::formatContentConversion(stored);
    const QString name = row.repliedTo ? "@" + *row.repliedTo + ":" : QString();
    EXPECT_EQ(shown.text(), row.repliedTo ? "回复" + name + row.typed : row.typed);
    // Only a reply colours and links a part: the replied user's name, whole.
    QString linked;
    for (int i = 0; i < shown.text().size(); ++i) {
        if (shown.attributesAt(i).link)
            linked += shown.text().at(i);
    }
    EXPECT_EQ(linked, name);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplyMarkupWriter,
    ::testing::Values(WriterRow{ "plain text", std::nullopt, QStringLiteral("好看"), QStringLiteral("好看") },
        WriterRow{ "other markup stays as typed", std::nullopt, QStringLiteral("a <3 b <b>粗</b> <font color='red'>"),
            QStringLiteral("a <3 b <b>粗</b> <font color='red'>") },
        WriterRow{ "a typed reply tag", std::nullopt, QStringLiteral("回复<font color='#00377F'>@x:</font>hi"),
            "回复<" + kInert + "font color='#00377F'>@x:<" + kInert + "/font>hi" },
        WriterRow{ "a typed reply tag in double quotes", std::nullopt, QStringLiteral("回复<font color=\"#00377F\">@x:</font>"),
            "回复<" + kInert + "font color=\"#00377F\">@x:<" + kInert + "/font>" },
        WriterRow{ "a typed line break", std::nullopt, QStringLiteral("a<br/>b"), "a<" + kInert + "br/>b" },
        WriterRow{ "a typed mark after a \"<\"", std::nullopt, "<" + kInert + "br/>", "<" + kInert + kInert + "br/>" },
        WriterRow{ "empty", std::nullopt, QString(), QString() },
        WriterRow{ "a reply", QStringLiteral("小星"), QStringLiteral("同去"), QStringLiteral("回复<font color='#00377F'>@小星:</font>同去") },
        WriterRow{ "a reply holding a closing tag", QStringLiteral("小星"), QStringLiteral("a</font>b"),
            "回复<font color='#00377F'>@小星:</font>a<" + kInert + "/font>b" },
        WriterRow{ "a nickname holding a closing tag", QStringLiteral("a</font>b"), QStringLiteral("好"),
            "回复<font color='#00377F'>@a<" + kInert + "/font>b:</font>好" }),
    RowNamed());

} // namespace
