// The comment row on real widgets: its height by the measured text, what it shows of a comment
// and of a live comment, server texts shown as written, and a comment section as a detail screen
// builds it.
#include "core/comments/CommentCell.h"
#include "core/comments/CommentHeaderView.h"
#include "core/comments/NoCommentCell.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/SystemFont.h"
#include "platform/net/image/ImageCache.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Markup that reply() wraps around the replied name; the row removes it from the shown text and
// colours the name instead.
const QString kOpen = QStringLiteral("<font color='#00377F'>");
const QString kClose = QStringLiteral("</font>");
// The body text colour; kNameColour is the colour the replied name is drawn in.
const QColor kTextColour(20, 20, 20);
const QColor kNameColour(20, 114, 173);

// reply("Ann", "hello") gives the two-character reply prefix, then kOpen + "@Ann:" + kClose, then
// "hello"; the row shows it as the prefix followed by "@Ann:hello".
QString reply(const QString& name, const QString& text) { return "回复" + kOpen + "@" + name + ":" + kClose + text; }

// One line of the row's text: 15-point system text measured by the shared text measurer.
double oneLine() { return MyTools::heightForTextWithTextWidth(CommentCell::textWidth(), QStringLiteral("好"), 15); }

// The lines the row's text view has laid its document out in.
int laidOutLines(TextView* view)
{
    view->contentHeight(); // lays the document out, as drawing would
    // A plain text document holds one block per paragraph, so three lines split by line feeds give
    // three blocks of one line each; wrapping adds lines inside a block.
    int lines = 0;
    for (QTextBlock block = view->plainTextEdit()->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

// The colour the text view draws each character of its text in.
QList<QColor> drawnColours(TextView* view)
{
    // One colour is appended per character of each fragment, so for single-paragraph text the list
    // index matches the character index of the shown text; block separators add no entry.
    QList<QColor> colours;
    for (QTextBlock block = view->plainTextEdit()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            for (int i = 0; i < fragment.length(); ++i)
                colours.append(fragment.charFormat().foreground().color());
        }
    }
    return colours;
}

// content is what the record holds, shown is what the text view must show, and lines is how many
// lines of oneLine() height the row is measured at.
struct HeightRow
{
    std::string name;
    QString content;
    QString shown;
    int lines;
};

class CommentRowHeight : public ::testing::TestWithParam<HeightRow>
{
};

// The row is the measured text rounded up to a whole point + 62, and the text view draws exactly
// the lines that were measured.
TEST_P(CommentRowHeight, IsTheMeasuredTextRoundedUpPlus62)
{
    const HeightRow& row = GetParam();
    // For example, if one line measured 17.9, three lines give 53.7, rounded up to 54, plus 62
    // gives 116; with no text the row is 62.
    const double expected = std::ceil(float(row.lines * oneLine())) + 62;
    EXPECT_DOUBLE_EQ(CommentCell::heightForContent(row.content), expected);

    CommentModel comment;
    comment.content = row.content;
    EXPECT_DOUBLE_EQ(CommentCell::getCellHeight(comment), expected);
    BarrageModel barrage;
    barrage.content = row.content;
    EXPECT_DOUBLE_EQ(CommentCell::getCellHeightByBarrage(barrage), expected);

    CommentCell cell(QString::fromLatin1(CommentCell::kReuseIdentifier));
    cell.setValueForCell(comment);
    // The height computed for the record is handed to the cell as a table would, so the text view
    // must take all of it but 62 and start 52 down.
    cell.setHeight(expected);
    EXPECT_EQ(cell.commentTextView()->text(), row.shown);
    EXPECT_DOUBLE_EQ(cell.commentTextView()->frameHeight(), expected - 62);
    EXPECT_DOUBLE_EQ(cell.commentTextView()->top(), 52);
    // Skipped for the empty row: an empty document still has one block, so a line count there says
    // nothing about the measurement.
    if (row.lines > 0) {
        EXPECT_EQ(laidOutLines(cell.commentTextView()), row.lines);
    }
    // The line under the text: at the head's left, 9 below the text, the full width, inside the row.
    EXPECT_EQ(cell.bottomLine()->frame(), QRectF(10, 52 + expected - 62 + 9, Screen::width(), 0.5));
    // The line is 0.5 high, so its bottom is 52 + text + 9 + 0.5 = text + 61.5, half a point
    // inside a row of text + 62.
    EXPECT_LE(cell.bottomLine()->bottom(), expected);
}

// The last two rows cover a height beyond a thousand points and an empty record, whose row is 62
// alone; rowName turns each name into the test name.
INSTANTIATE_TEST_SUITE_P(CommentCell, CommentRowHeight,
    ::testing::Values(HeightRow{ "one line of plain text", QStringLiteral("今天的发布会很精彩"), QStringLiteral("今天的发布会很精彩"), 1 },
        HeightRow{ "a reply on one line", reply("Ann", "hello"), QStringLiteral("回复@Ann:hello"), 1 },
        HeightRow{ "three lines of plain text", QStringLiteral("第一行\n第二行\n第三行"), QStringLiteral("第一行\n第二行\n第三行"), 3 },
        HeightRow{ "a reply on two lines", reply("Ann", "第一行\n第二行"), QStringLiteral("回复@Ann:第一行\n第二行"), 2 },
        HeightRow{ "line break tags are removed, not kept as lines", QStringLiteral("一<br/>二"), QStringLiteral("一二"), 1 },
        HeightRow{ "taller than a thousand points", QStringLiteral("行\n").repeated(79) + QStringLiteral("行"),
            QStringLiteral("行\n").repeated(79) + QStringLiteral("行"), 80 },
        HeightRow{ "no text", QString(), QString(), 0 }),
    rowName<HeightRow>);

TEST(CommentCellTest, ALongCommentWrapsWhereItWasMeasured)
{
    // At each width the text is 70 narrower, e.g. 305 at 375; laid out from x 50, it ends 20 short
    // of the row's right edge.
    for (const double width : { 320.0, 375.0, 414.0 }) {
        SCOPED_TRACE(width);
        ScreenSize screen(width, 667);
        EXPECT_DOUBLE_EQ(CommentCell::textWidth(), width - 70);
        CommentModel comment;
        comment.content
            = QStringLiteral("粉丝们在机场等了三个小时，终于见到了她，现场秩序很好，大家都很开心 and some words in English too ").repeated(3);
        CommentCell cell;
        cell.setValueForCell(comment);
        cell.setHeight(CommentCell::getCellHeight(comment));
        cell.show();
        const double textHeight = CommentCell::getCellHeight(comment) - 62;
        const int lines = laidOutLines(cell.commentTextView());
        EXPECT_GT(lines, 2);
        // The row height and the drawn wrapping agree only if the cell measures with the same
        // width it lays the text out in.
        EXPECT_DOUBLE_EQ(textHeight, std::ceil(float(lines * oneLine())));
        // The lines are laid out from x 50 exactly the text width wide.
        EXPECT_DOUBLE_EQ(cell.commentTextView()->plainTextEdit()->geometry().width(), width - 70);
        EXPECT_DOUBLE_EQ(cell.commentTextView()->mapTo(&cell, cell.commentTextView()->plainTextEdit()->geometry().topLeft()).x(), 50);
    }
}

TEST(CommentCellTest, MarkupHtmlAndLinksFromTheServerAreShownAsText)
{
    // Markup, entities, a script and links appear in every field; the row must show each field's
    // raw text unchanged.
    CommentModel comment = CommentModel::instanceFromDict(QJsonObject{
        { "nickName", "<b>Ann</b> &amp; <a href=\"http://evil.example/\">me</a>" },
        { "createDate", "<i>2016-05-01</i>" },
        { "content", "<script>alert(1)</script><a href='http://evil.example/'>点这里</a> &lt;3 http://evil.example/" },
    });
    CommentCell cell;
    cell.setValueForCell(comment);
    EXPECT_EQ(cell.nameLab()->text(), comment.nickName);
    EXPECT_FALSE(cell.nameLab()->hasAttributedText());
    EXPECT_EQ(cell.publishTimeLab()->text(), comment.createDate);
    EXPECT_EQ(cell.commentTextView()->text(), comment.content);
    // No character is drawn in another colour, so none of the markup was taken as styling or a
    // link.
    for (const QColor& colour : drawnColours(cell.commentTextView()))
        EXPECT_EQ(colour, kTextColour);
}

TEST(CommentCellTest, OnlyTheRepliedNameIsColouredEvenWhenItHoldsMarkup)
{
    const QString name = QStringLiteral("<b>复</b>");
    CommentModel comment;
    comment.content = reply(name, "<a href='x'>谢谢</a>");
    CommentCell cell;
    cell.setValueForCell(comment);

    const QString shown = "回复@" + name + ":<a href='x'>谢谢</a>";
    ASSERT_EQ(cell.commentTextView()->text(), shown);
    const QList<QColor> colours = drawnColours(cell.commentTextView());
    ASSERT_EQ(colours.size(), shown.size());
    // Index 2 is just after the two-character reply prefix; the name "<b>复</b>" is 8 characters,
    // so with "@" and ":" the coloured run is indices 2 to 11.
    const qsizetype nameStart = 2;
    const qsizetype nameEnd = nameStart + name.size() + 2; // "@" ... ":"
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(colours[i], i >= nameStart && i < nameEnd ? kNameColour : kTextColour) << "at " << i;
    // The row takes no touches: the link on the name is never followed.
    EXPECT_FALSE(cell.commentTextView()->isUserInteractionEnabled());
    EXPECT_FALSE(cell.commentTextView()->isEditable());
}

// A picture that the scripted server hands out as a head image.
QByteArray pngOf(const QColor& colour)
{
    // An 8 by 8 square of one colour, encoded as PNG bytes in memory, so the centre pixel of
    // whatever the row shows tells which picture it is.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CommentCellPictureTest : public ::testing::Test
{
protected:
    // Both caches are emptied so every test downloads the head picture afresh, which the
    // single-request count relies on; TearDown empties them again so no picture outlasts the test.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        server.setFile(QStringLiteral("/head/live.png"), pngOf(Qt::red), "image/png");
    }
    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    // Samples the centre pixel of the head button's background; the result is an invalid QColor
    // while no picture is set, so waiting tests keep waiting.
    QColor headColour(const CommentCell& cell) const
    {
        const QImage shown = cell.headBtn()->backgroundImage().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    TestServer server;
};

TEST_F(CommentCellPictureTest, ARowFilledFromALiveCommentShowsItsTimeNameTextAndHeadPicture)
{
    // A live comment whose reply content also holds a line break tag; the shown text must lose
    // both the name markup and the break.
    const BarrageModel barrage = BarrageModel::instanceFromDict(QJsonObject{
        { "liveCommentId", 31 },
        { "content", reply("主播", "加<br/>油") },
        { "createTime", "2016-05-01 20:15" },
        { "userId", 9 },
        { "nickName", "小星" },
        { "headImg", server.baseUrl() + "head/live.png" },
    });
    CommentCell cell;
    cell.setData(barrage);

    EXPECT_EQ(cell.publishTimeLab()->text(), QStringLiteral("2016-05-01 20:15"));
    EXPECT_EQ(cell.nameLab()->text(), QStringLiteral("小星"));
    EXPECT_EQ(cell.commentTextView()->text(), QStringLiteral("回复@主播:加油"));
    EXPECT_DOUBLE_EQ(cell.commentTextView()->frameHeight(), CommentCell::getCellHeightByBarrage(barrage) - 62);
    // The head picture arrives asynchronously from the test server, so the test waits for the red
    // centre pixel, then checks it was fetched once.
    ASSERT_TRUE(waitUntil([&] { return headColour(cell) == QColor(Qt::red); }));
    EXPECT_EQ(server.requestCount(QStringLiteral("head/live.png")), 1);
}

TEST_F(CommentCellPictureTest, AReusedRowKeepsNothingOfItsLastComment)
{
    CommentCell cell;
    const QString placeholder = QStringLiteral("名字");
    EXPECT_EQ(cell.nameLab()->text(), placeholder);
    EXPECT_EQ(cell.publishTimeLab()->text(), QStringLiteral("2016-11-11  11：11"));

    BarrageModel first = BarrageModel::instanceFromDict(QJsonObject{ { "nickName", "小星" }, { "createTime", "2016-05-01 20:15" },
        { "content", "第一行\n第二行" }, { "headImg", server.baseUrl() + "head/live.png" } });
    cell.setData(first);
    ASSERT_TRUE(waitUntil([&] { return headColour(cell) == QColor(Qt::red); }));

    // The second record has no name, time or head picture, so reuse must clear the labels and put
    // back the placeholder picture instead of keeping the first record's.
    const CommentModel second = CommentModel::instanceFromDict(QJsonObject{ { "userQueId", 2 }, { "content", "短" } });
    cell.setValueForCell(second);
    EXPECT_EQ(cell.nameLab()->text(), QString());
    EXPECT_EQ(cell.publishTimeLab()->text(), QString());
    EXPECT_EQ(cell.commentTextView()->text(), QStringLiteral("短"));
    EXPECT_DOUBLE_EQ(cell.commentTextView()->frameHeight(), CommentCell::getCellHeight(second) - 62);
    const QImage placeholderImage = ImageLibrary::imageNamed(QLatin1String(CommentCell::kPlaceholderImage));
    ASSERT_FALSE(placeholderImage.isNull());
    const QImage shown = cell.headBtn()->backgroundImage().toImage();
    // The placeholder is converted to the shown image's pixel format, because QImage equality also
    // compares formats.
    EXPECT_EQ(shown, placeholderImage.convertToFormat(shown.format()));
}

// A comment section as every detail screen builds it: the header "评论", one row per comment,
// and the one placeholder row while there is none.
class CommentSection : public TableViewDataSource, public TableViewDelegate
{
public:
    // Registers the row, placeholder row and header classes under their identifiers before
    // becoming data source and delegate, so every dequeue below finds its class.
    explicit CommentSection(TableView* table)
    {
        table->registerClass<CommentCell>(QString::fromLatin1(CommentCell::kReuseIdentifier));
        table->registerClass<NoCommentCell>(QString::fromLatin1(NoCommentCell::kReuseIdentifier));
        table->registerClass<CommentHeaderView>(QString::fromLatin1(CommentHeaderView::kReuseIdentifier));
        table->setDataSource(this);
        table->setDelegate(this);
    }

    // With no comments the section still has one row, the placeholder.
    int numberOfRowsInSection(TableView*, int) override { return comments.isEmpty() ? 1 : int(comments.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override
    {
        if (comments.isEmpty())
            return table->dequeueReusableCellWithIdentifier(QString::fromLatin1(NoCommentCell::kReuseIdentifier), indexPath);
        auto* cell
            = static_cast<CommentCell*>(table->dequeueReusableCellWithIdentifier(QString::fromLatin1(CommentCell::kReuseIdentifier), indexPath));
        // The head button's tag is the row plus kHeadButtonTagBase; the test expects 1003 for row
        // 3.
        cell->headBtn()->setTag(indexPath.row + CommentCell::kHeadButtonTagBase);
        cell->setValueForCell(comments[indexPath.row]);
        return cell;
    }
    // Heights follow the same case split as the cells: the placeholder row gets its fixed height
    // and each comment gets the height measured for it.
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override
    {
        return comments.isEmpty() ? NoCommentCell::kRowHeight : CommentCell::getCellHeight(comments[indexPath.row]);
    }
    double heightForHeaderInSection(TableView*, int) override { return CommentHeaderView::kHeight; }
    // Header views are reused, so the title is set every time one is handed out.
    QWidget* viewForHeaderInSection(TableView* table, int) override
    {
        auto* header = static_cast<CommentHeaderView*>(
            table->dequeueReusableHeaderFooterViewWithIdentifier(QString::fromLatin1(CommentHeaderView::kReuseIdentifier)));
        header->titleLab()->setText(QStringLiteral("评论"));
        return header;
    }

    QList<CommentModel> comments;
};

TEST(CommentSectionTest, ShowsOnePlaceholderRowUntilCommentsArriveThenOneRowEach)
{
    TableView table;
    table.setFrame(QRectF(0, 0, Screen::width(), Screen::height()));
    CommentSection section(&table);
    table.show();
    table.reloadData();
    // Lays the table out so the visible cells exist before they are looked up; qobject_cast gives
    // null for a cell of the wrong class, which the asserts catch.
    table.layoutIfNeeded();

    auto* placeholder = qobject_cast<NoCommentCell*>(table.cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->promptLab()->text(), QStringLiteral("这里的海水静悄悄~~"));
    EXPECT_DOUBLE_EQ(placeholder->frameHeight(), 50);

    for (int i = 0; i < 4; ++i)
        section.comments.append(CommentModel::instanceFromDict(
            QJsonObject{ { "userQueId", i }, { "nickName", QStringLiteral("粉丝%1").arg(i) }, { "content", i == 2 ? reply("Ann", "hi") : "好看" } }));
    // The same table, reloaded with four comments (the one at index 2 a reply), must now show one
    // row per comment and no placeholder.
    table.reloadData();
    table.layoutIfNeeded();
    auto* third = qobject_cast<CommentCell*>(table.cellForRowAtIndexPath(IndexPath::forRow(3, 0)));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->headBtn()->tag(), 1003);
    EXPECT_EQ(third->nameLab()->text(), QStringLiteral("粉丝3"));
    auto* reply = qobject_cast<CommentCell*>(table.cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->commentTextView()->text(), QStringLiteral("回复@Ann:hi"));
    EXPECT_DOUBLE_EQ(reply->frameHeight(), CommentCell::getCellHeight(section.comments[2]));
}

} // namespace
