// The news row: its frames with and without a cover, heights from the metrics the title is drawn
// with, the cover picture from the server, and a reused row.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <cmath>

#include "content/news/cells/NewsCell.h"
#include "platform/net/image/ImageCache.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace {

// One line of the title as a title label lays it out.
double titleLineHeight()
{
    Label label;
    // The expected heights below assume the cell's title uses this font size. One character
    // measures one line of it.
    label.setFontSize(15);
    label.setText(QStringLiteral("国"));
    return label.sizeThatFits(QSizeF(0, 0)).height();
}

// A null cover leaves the coverImg key out entirely, while an empty text sends the key with no
// value. The picture tests use both forms.
NewsModel newsItem(const QString& title, const QString& cover)
{
    QJsonObject object{ { "newsInfoId", 5 }, { "title", title }, { "scanCount", 87 }, { "classifyName", "影视" } };
    if (!cover.isNull())
        object.insert("coverImg", cover);
    return NewsModel::instanceFromDict(object);
}

// One title case: its text, whether the record has a cover, and how many title lines should be
// shown.
struct HeightRow
{
    const char* name;
    const char* title;
    bool cover;
    int lines; // title lines shown
};

// Parameterised height test on a 375-wide screen. The 375 width sets the title width and so the
// layout the heights come from.
class NewsCellHeight : public testing::TestWithParam<HeightRow>
{
protected:
    ScreenSize screen{ 375, 667 };
};

// Lines are set apart by line breaks so that the count does not hang on the font's widths.
const HeightRow kHeightRows[] = {
    { "one line with a cover", "短讯", true, 1 },
    { "one line without a cover", "短讯", false, 1 },
    { "two lines without a cover", "第一行\n第二行", false, 2 },
    { "three lines without a cover", "一\n二\n三", false, 3 },
    { "five lines shown in three", "一\n二\n三\n四\n五", false, 3 },
    { "no title without a cover", "", false, 0 },
};

} // namespace

TEST_P(NewsCellHeight, TheRowLaysItselfOutForItsHeight)
{
    const HeightRow& row = GetParam();
    const NewsModel item = newsItem(QString::fromUtf8(row.title), row.cover ? QStringLiteral("http://127.0.0.1:1/c.png") : QString());
    const double line = titleLineHeight();
    // Without a cover the row is lower by three title lines and higher by the title's height,
    // rounded up to a whole point.
    const double expected = row.cover ? 108 : 108 - 3 * line + std::ceil(row.lines * line - 1e-6);
    // With a line height of 18, for example, a two-line title without a cover gives 108 - 54 + 36
    // = 90, and an empty title gives 54. The 1e-6 keeps a float error just above a whole number
    // from rounding up a full point.
    EXPECT_NEAR(NewsCell::getNewsCellHeight(item), expected, 1e-6);

    NewsCell cell(QLatin1String(NewsCell::kReuseIdentifier));
    cell.setValueForCellByNews(item);
    // The title frame is the height of the lines shown, rounded up. Five given lines give the
    // height of three.
    EXPECT_NEAR(cell.titleLab()->frameHeight(), std::ceil(row.lines * line - 1e-6), 1e-6);
    EXPECT_EQ(cell.titleLab()->visibleLineCount(), row.lines);
    // The title is truncated only when more than three lines were given, meaning at least three
    // line breaks.
    EXPECT_EQ(cell.titleLab()->isTruncatingText(), row.lines == 3 && QString::fromUtf8(row.title).count(QLatin1Char('\n')) > 2);
    const double height = NewsCell::getNewsCellHeight(item);
    // The right column spans the whole row. The separator, eye icon, source and count are all
    // placed from the row's bottom.
    EXPECT_DOUBLE_EQ(cell.rightView()->frameHeight(), height);
    View* separator = cell.viewWithTag(NewsCell::kSeparatorTag);
    View* eye = cell.rightView()->viewWithTag(NewsCell::kEyeIconTag);
    ASSERT_NE(separator, nullptr);
    ASSERT_NE(eye, nullptr);
    EXPECT_DOUBLE_EQ(separator->top(), height - 0.5);
    EXPECT_DOUBLE_EQ(eye->top(), height - 28);
    EXPECT_DOUBLE_EQ(cell.sourceLab()->top(), eye->top());
    EXPECT_DOUBLE_EQ(cell.scanNumLab()->top(), eye->top());
}

// Instantiates the height test once for each row of the table, each as its own named case.
INSTANTIATE_TEST_SUITE_P(Titles, NewsCellHeight, testing::ValuesIn(kHeightRows), RowNamed());

// With a cover: the picture is 112 wide at x 10. The text column starts at 132 = 10 + 112 + 10 and
// is 233 = 375 - 132 - 10 wide, with the source taking its right half (116.5). Without a cover the
// column starts at 10 and is 355 wide, so the source starts at 177.5.
TEST(NewsCellTest, WithoutACoverTheTextSpansTheRowAndComesBackWithOne)
{
    ScreenSize screen(375, 667);
    NewsCell cell(QLatin1String(NewsCell::kReuseIdentifier));
    // Before any record is set, the source label holds its default text.
    EXPECT_EQ(cell.sourceLab()->text(), QStringLiteral("爱看电影"));

    cell.setValueForCellByNews(newsItem(QStringLiteral("标题"), QStringLiteral("http://127.0.0.1:1/c.png")));
    EXPECT_EQ(cell.imgView()->frame(), QRectF(10, 14, 112, 80));
    EXPECT_EQ(cell.rightView()->frame(), QRectF(132, 0, 233, 108));
    EXPECT_DOUBLE_EQ(cell.titleLab()->frameWidth(), 233);
    EXPECT_EQ(cell.sourceLab()->frame(), QRectF(116.5, 80, 116.5, 14));
    // The count label runs from x 18 up to 22 short of the source label, so 116.5 - 22 = 94.5.
    EXPECT_EQ(cell.scanNumLab()->frame(), QRectF(18, 80, 94.5, 14));
    EXPECT_EQ(cell.sourceLab()->text(), QStringLiteral("影视"));
    EXPECT_EQ(cell.scanNumLab()->text(), QStringLiteral("87"));

    const NewsModel bare = NewsModel::instanceFromDict(QJsonObject{ { "title", "无图" } });
    cell.setValueForCellByNews(bare);
    EXPECT_DOUBLE_EQ(cell.imgView()->frameWidth(), 0);
    EXPECT_DOUBLE_EQ(cell.rightView()->left(), 10);
    EXPECT_DOUBLE_EQ(cell.rightView()->frameWidth(), 355);
    EXPECT_DOUBLE_EQ(cell.titleLab()->frameWidth(), 355);
    EXPECT_EQ(cell.sourceLab()->frame().left(), 177.5);
    EXPECT_DOUBLE_EQ(cell.scanNumLab()->frameWidth(), 177.5 - 22);
    EXPECT_EQ(cell.scanNumLab()->text(), QStringLiteral("(null)")); // shown as the record holds it
    // A record without classifyName leaves the source label empty rather than keeping the earlier
    // text.
    EXPECT_EQ(cell.sourceLab()->text(), QString());

    // Setting a record with a cover on the same reused cell restores the picture width and column
    // position that the bare record zeroed.
    cell.setValueForCellByNews(newsItem(QStringLiteral("标题"), QStringLiteral("http://127.0.0.1:1/c.png")));
    EXPECT_DOUBLE_EQ(cell.imgView()->frameWidth(), 112);
    EXPECT_DOUBLE_EQ(cell.rightView()->left(), 132);
}

// Markup and entities in a title are shown as written, not interpreted.
TEST(NewsCellTest, ServerTextIsShownPlain)
{
    NewsCell cell;
    cell.setValueForCellByNews(newsItem(QStringLiteral("<b>粗</b>&amp;"), QString()));
    EXPECT_EQ(cell.titleLab()->text(), QStringLiteral("<b>粗</b>&amp;"));
}

namespace {

// Builds an 8×8 solid-colour PNG, so a downloaded picture can be recognised by its centre pixel.
QByteArray pngOf(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns an invalid colour while no image is set, so a wait on the colour stays false until a
// picture is shown.
QColor centreColour(const ImageView* view)
{
    const QImage shown = view->image().toImage();
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Clears the memory and disk image caches around each test. Otherwise a picture cached by an
// earlier test could appear without a request, and the request counts would be wrong.
class NewsCellPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        server.setFile(QStringLiteral("/news/cover.png"), pngOf(Qt::blue), "image/png");
    }
    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    TestServer server;
};

} // namespace

TEST_F(NewsCellPictureTest, TheCoverShowsThePlaceholderUntilThePictureArrives)
{
    NewsCell cell;
    cell.setValueForCellByNews(newsItem(QStringLiteral("封面"), server.baseUrl() + QStringLiteral("news/cover.png")));
    const QImage placeholder = ImageLibrary::imageNamed(QLatin1String(NewsCell::kPlaceholderImage));
    ASSERT_FALSE(placeholder.isNull());
    const QImage first = cell.imgView()->image().toImage();
    // Converts the placeholder to the shown image's format first, so the comparison checks pixels
    // rather than storage format.
    EXPECT_EQ(first, placeholder.convertToFormat(first.format()));
    ASSERT_TRUE(waitUntil([&] { return centreColour(cell.imgView()) == QColor(Qt::blue); }));
    // The cover is fetched exactly once, even though the cell first showed the placeholder.
    EXPECT_EQ(server.requestCount(QStringLiteral("news/cover.png")), 1);
}

TEST_F(NewsCellPictureTest, ARowWithoutACoverAsksForNoPicture)
{
    NewsCell cell;
    // The first call sends an empty cover and the second omits the key; neither may trigger a
    // request.
    cell.setValueForCellByNews(newsItem(QStringLiteral("无图"), QStringLiteral("")));
    cell.setValueForCellByNews(newsItem(QStringLiteral("无图"), QString()));
    EXPECT_DOUBLE_EQ(cell.imgView()->frameWidth(), 0);

    // A row with a cover after them: its picture is the only one the server is asked for.
    NewsCell later;
    later.setValueForCellByNews(newsItem(QStringLiteral("封面"), server.baseUrl() + QStringLiteral("news/cover.png")));
    ASSERT_TRUE(waitUntil([&] { return centreColour(later.imgView()) == QColor(Qt::blue); }));
    // The one request the server recorded is the later cell's, so neither coverless record asked
    // for anything.
    EXPECT_EQ(server.requests().size(), 1);
}
