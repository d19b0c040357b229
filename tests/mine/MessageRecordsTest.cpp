// The message centre's records take a comment's stored text apart, word and colour its row text,
// and measure what the row shows.
#include "core/tools/MyTools.h"
#include "mine/messages/MyCommentCell.h"
#include "mine/messages/MyCommentModel.h"
#include "mine/messages/MyMessageModel.h"
#include "mine/messages/NotificationModel.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reply form the parser takes apart: the 回复 marker, a font tag around "@name:", then the reply
// text after the closing tag. Several rows put text in front of it or pair it with other types.
const QString kReply = u"回复<font color='#00377F'>@小明:</font>好的"_s;

// One parameterised case: the stored type and content, the author's nickName, and what the record
// and the comment cell are expected to show for them.
struct CommentRow
{
    std::string name;
    // A JSON value, so a case can give the type as a number or as the string "1".
    QJsonValue type;
    // Undefined means the key is left out of the object altogether rather than stored as null.
    QJsonValue content;
    QString nickName;
    QString expectedContent;
    QString expectedAtPeople;
    QString expectedRowText;
    // The coloured ranges of the row text (start, length), in order.
    QList<QPair<int, int>> coloured;
};

class CommentRowTest : public ::testing::TestWithParam<CommentRow>
{
};

// Collects the runs painted in the cell's key colour, in the order runs() gives them. Other runs
// are skipped, so a row with no coloured run yields an empty list.
QList<QPair<int, int>> colouredRanges(const AttributedString& styled)
{
    QList<QPair<int, int>> ranges;
    for (const AttributedString::Run& run : styled.runs()) {
        if (run.color == MyCommentCell::kKeyColor)
            ranges << qMakePair(run.start, run.length);
    }
    return ranges;
}

} // namespace

TEST_P(CommentRowTest, TakesTheTextApartAndWordsAndColoursTheRow)
{
    const CommentRow& row = GetParam();
    QJsonObject object{ { "type", row.type }, { "nickName", row.nickName } };
    // Content is inserted only when it is defined, so "no content" tests a missing key while "a
    // number for content" tests a value of the wrong kind.
    if (!row.content.isUndefined())
        object.insert("content", row.content);
    const MyCommentModel model = MyCommentModel::instanceFromDict(object);
    EXPECT_EQ(model.content, row.expectedContent);
    EXPECT_EQ(model.atPeople, row.expectedAtPeople);
    // When no name is found it is an empty string, never a null one.
    EXPECT_FALSE(model.atPeople.isNull());
    EXPECT_EQ(model.rowText(), row.expectedRowText);

    MyCommentCell cell;
    cell.reloadDataWithModel(model);
    // The cell must put up exactly the record's rowText, so the coloured ranges below index into
    // that same string.
    EXPECT_EQ(cell.commentLabel()->text(), row.expectedRowText);
    const AttributedString styled = cell.commentLabel()->attributedText();
    EXPECT_EQ(colouredRanges(styled), row.coloured);
}

// Traces: in "my reply" the row "我回复小明：好的" colours "我" at (0,1) and "小明" at (3,2). In "a name
// found in 回复" the name 复 is coloured at 3, where it was placed, not at 2 inside 回复. Type 1 needs
// the reply form at the very start, and another type shows the stored content unchanged. An empty
// name leaves the content whole, yet the row still gets the "我回复：" prefix with only "我" coloured.
INSTANTIATE_TEST_SUITE_P(Comments, CommentRowTest,
    ::testing::Values(CommentRow{ "plain type 0", 0, u"很好看"_s, u"阿花"_s, u"很好看"_s, u""_s, u"很好看"_s, {} },
        CommentRow{ "my reply", 0, kReply, u"阿花"_s, u"好的"_s, u"小明"_s, u"我回复小明：好的"_s, { { 0, 1 }, { 3, 2 } } },
        CommentRow{ "reply to me", u"1"_s, kReply, u"阿花"_s, u"好的"_s, u"小明"_s, u"阿花回复我：好的"_s, { { 4, 1 }, { 0, 2 } } },
        CommentRow{
            "markup not at the start", 0, u"看这里"_s + kReply, u"阿花"_s, u"好的"_s, u"小明"_s, u"我回复小明：好的"_s, { { 0, 1 }, { 3, 2 } } },
        CommentRow{ "type 1 without the reply form", 1, u"看这里"_s + kReply, u"阿花"_s, u"好的"_s, u"小明"_s, u"看这里"_s + kReply, {} },
        CommentRow{ "another type", 2, kReply, u"阿花"_s, u"好的"_s, u"小明"_s, kReply, {} },
        CommentRow{ "an author with 我", 1, kReply, u"我是谁"_s, u"好的"_s, u"小明"_s, u"我是谁回复我：好的"_s, { { 5, 1 }, { 0, 3 } } },
        CommentRow{ "an author without a name", 1, kReply, u""_s, u"好的"_s, u"小明"_s, u"回复我：好的"_s, { { 2, 1 } } },
        CommentRow{ "an author called 我", 1, kReply, u"我"_s, u"好的"_s, u"小明"_s, u"我回复我：好的"_s, { { 0, 1 }, { 3, 1 } } },
        CommentRow{ "a name found in 回复", 0, u"回复<font color='#00377F'>@复:</font>好"_s, u"阿花"_s, u"好"_s, u"复"_s, u"我回复复：好"_s,
            { { 0, 1 }, { 3, 1 } } },
        CommentRow{ "a name with a full-width colon", 0, u"回复<font color='#00377F'>@小：明:</font>好"_s, u"阿花"_s, u"好"_s, u"小：明"_s,
            u"我回复小：明：好"_s, { { 0, 1 }, { 3, 3 } } },
        CommentRow{ "a name with a colon", 0, u"回复<font color='#00377F'>@a:b:</font>好"_s, u"阿花"_s, u"好"_s, u"a:b"_s, u"我回复a:b：好"_s,
            { { 0, 1 }, { 3, 3 } } },
        CommentRow{ "a reply text with >", 0, u"回复<font color='#00377F'>@小明:</font>a>b</font>c"_s, u"阿花"_s, u"a>b</font>c"_s, u"小明"_s,
            u"我回复小明：a>b</font>c"_s, { { 0, 1 }, { 3, 2 } } },
        CommentRow{ "an open tag alone", 0, u"x<font color='red'"_s, u"阿花"_s, u"x<font color='red'"_s, u""_s, u"x<font color='red'"_s, {} },
        CommentRow{ "an empty name", 0, u"回复<font color='#00377F'>@:</font>好"_s, u"阿花"_s, u"回复<font color='#00377F'>@:</font>好"_s, u""_s,
            u"我回复：回复<font color='#00377F'>@:</font>好"_s, { { 0, 1 } } },
        CommentRow{ "no content", 0, QJsonValue(QJsonValue::Undefined), u"阿花"_s, u""_s, u""_s, u""_s, {} },
        CommentRow{ "a number for content", 0, 12, u"阿花"_s, u""_s, u""_s, u""_s, {} }),
    RowNamed());

// A value that is not an object yields records with null text fields and a zero height rather than
// failing.
TEST(MessageRecords, AValueThatIsNotAnObjectGivesAnEmptyRecord)
{
    const MyCommentModel comment = MyCommentModel::instanceFromDict(QJsonValue(3));
    EXPECT_TRUE(comment.content.isNull());
    EXPECT_EQ(comment.commentTextHeight, 0);
    EXPECT_TRUE(NotificationModel::instanceFromDic(QJsonValue(u"x"_s)).unionType.isNull());
    EXPECT_TRUE(MyMessageModel::instanceFromDict(QJsonValue()).sender.isNull());
}

TEST(MessageRecords, UnionFieldsAreHeldAsText)
{
    // Numeric union fields are converted to their decimal text.
    const NotificationModel notice = NotificationModel::instanceFromDic(QJsonObject{ { "unionType", 1 }, { "unionId", 42 } });
    EXPECT_EQ(notice.unionType, u"1"_s);
    EXPECT_EQ(notice.unionId, u"42"_s);
    const MyCommentModel comment = MyCommentModel::instanceFromDict(QJsonObject{ { "content", "x" } });
    // Absent union fields hold the literal text "(null)", not an empty or null string.
    EXPECT_EQ(comment.unionType, u"(null)"_s);
    EXPECT_EQ(comment.unionId, u"(null)"_s);
}

TEST(MessageRecords, AThreeLineCommentMovesTheBandDateAndLineDown)
{
    // Long enough for three lines at the row's width, with the reply prefix in front.
    const double lineHeight = MyTools::heightForTextWithTextWidth(MyCommentModel::textWidth(), u"好"_s, MyCommentModel::kFontSize);
    QString text;
    // Adds one character at a time until the row text, prefix included, measures more than two and
    // a half lines, which at this width means three lines.
    while (MyTools::heightForTextWithTextWidth(MyCommentModel::textWidth(), u"我回复小明："_s + text, MyCommentModel::kFontSize) < 2.5 * lineHeight)
        text += u"好"_s;
    const MyCommentModel model
        = MyCommentModel::instanceFromDict(QJsonObject{ { "type", 0 }, { "content", u"回复<font color='#00377F'>@小明:</font>"_s + text } });
    // The height measures the row's text, prefix included.
    EXPECT_EQ(model.commentTextHeight, MyTools::heightForTextWithTextWidth(MyCommentModel::textWidth(), model.rowText(), MyCommentModel::kFontSize));
    EXPECT_GT(model.commentTextHeight, 2.5 * lineHeight);

    MyCommentCell cell;
    cell.reloadDataWithModel(model);
    const double h = model.commentTextHeight;
    EXPECT_EQ(cell.commentLabel()->frameHeight(), h);
    // Below the text the layout is fixed offsets from h: the band 20 lower, the date 60, the
    // separator at 81.5 and the row 82 tall. For a text height of 60 the row is therefore 142.
    EXPECT_EQ(cell.titleBgView()->top(), h + 20);
    EXPECT_EQ(cell.dateLabel()->top(), h + 60);
    EXPECT_EQ(cell.separateLine()->top(), h + 81.5);
    EXPECT_EQ(MyCommentCell::heightForRow(model), h + 82);
}

TEST(MessageRecords, AMissingCommentTextIsTakenApartIntoEmptyTexts)
{
    // A null input goes through the same path and comes out as empty, non-null texts.
    const MyCommentModel::CutUp parts = MyCommentModel::stringCutUpWithString(QString());
    EXPECT_FALSE(parts.contentStr.isNull());
    EXPECT_TRUE(parts.contentStr.isEmpty());
    EXPECT_FALSE(parts.atPeople.isNull());
    EXPECT_TRUE(parts.atPeople.isEmpty());
}

// The message centre's comments are made where their reply is read, off the GUI thread: their
// text is measured with the screen's resolution as the GUI thread handed it over, never by reading
// the screen there, and so as the GUI thread measures it.
TEST(MessageRecords, ACommentMadeOffTheGuiThreadMeasuresItsTextAsTheGuiThreadDoes)
{
    const qreal screen = SystemFont::screenDotsPerInch();
    // Hands the screen's own resolution back when the test ends, so the 1.5 times resolution set
    // below does not carry into later tests.
    struct HandBack
    {
        qreal dpi;
        ~HandBack() { SystemFont::handOverDotsPerInch(dpi); }
    } handBack{ screen };
    // A resolution of its own, as when the screen's changes: the GUI thread hands it over.
    SystemFont::handOverDotsPerInch(1.5 * screen);
    // Long enough to wrap, so a different resolution would give a different measured height.
    const QJsonObject element{ { "type", 0 }, { "content", QString(120, QChar(0x597D)) } };
    MyCommentModel elsewhere;
    // Builds the record on another thread. The join comes before any comparison so the write to
    // `elsewhere` has finished.
    std::thread reader([&] { elsewhere = MyCommentModel::instanceFromDict(element); });
    reader.join();
    const MyCommentModel here = MyCommentModel::instanceFromDict(element);
    // Guards against both heights being zero, which would let the equality below pass trivially.
    EXPECT_GT(here.commentTextHeight, 0);
    EXPECT_EQ(elsewhere.commentTextHeight, here.commentTextHeight);
}
