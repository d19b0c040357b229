/*
 * Tests Label's measuring and truncation: markup-like text is measured as plain characters, the
 * lines shown follow numberOfLines, the frame height and the line break mode, sizeThatFits adds
 * line spacing and attributed runs, and isTruncatingText agrees with the ellipsis drawn. Widths
 * are checked against QFontMetricsF for the label's own font. kLongText is long enough to wrap
 * past three lines at 120 points wide, which the parameterised truncation cases rely on.
 */
#include "platform/ui/widgets/Label.h"
#include "platform/foundation/SystemFont.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// Rounds the advance up, matching a label that reports whole-point widths; a label that rounded
// down or added padding would not compare equal.
qreal widthOf(const QString& text, const QFont& font) { return std::ceil(QFontMetricsF(font).horizontalAdvance(text)); }

const QString kLongText = QStringLiteral("星踪 star trails follow the stars wherever they go, day after day, city after city");
} // namespace

TEST(LabelTest, MarkupInTheTextShowsAsTyped)
{
    // Each string would change width if read as HTML (tags hidden, an entity shown as one
    // character, an image), so equal widths show it is taken literally.
    for (const QString& text : { QStringLiteral("<b>x</b>"), QStringLiteral("a &amp; b"), QStringLiteral("<img src=x>") }) {
        Label label(QRectF(0, 0, 300, 30));
        label.setFontSize(15);
        label.setText(text);
        EXPECT_EQ(label.text(), text);
        // Every character takes its room: nothing was read as markup.
        EXPECT_EQ(label.sizeThatFits(QSizeF()).width(), widthOf(text, label.font())) << text.toStdString();
    }
}

TEST(LabelTest, LinesShownFollowTheNumberOfLinesAndTheHeight)
{
    const struct
    {
        int numberOfLines;
        qreal height;
        Label::LineBreakMode mode;
        int visible;
        bool ellipsis;
    } cases[] = {
        { 1, 300, Label::LineBreakMode::TruncateTail, 1, true },
        { 2, 300, Label::LineBreakMode::TruncateTail, 2, true },
        { 2, 300, Label::LineBreakMode::WordWrap, 2, false },
        { 0, 300, Label::LineBreakMode::WordWrap, -1, false },    // all lines
        { 0, -2.5, Label::LineBreakMode::TruncateTail, 2, true }, // only what fits 2.5 lines' height
        { 1, 300, Label::LineBreakMode::Clip, 1, false },
    };
    // A reference label 1000 points tall with unlimited lines counts every wrapped line, the
    // number that the all-lines case expects.
    Label reference(QRectF(0, 0, 120, 1000));
    reference.setFontSize(14);
    reference.setNumberOfLines(0);
    reference.setText(kLongText);
    const int allLines = reference.visibleLineCount();
    ASSERT_GT(allLines, 3);
    const qreal lineHeight = QFontMetricsF(reference.font()).lineSpacing();
    for (const auto& c : cases) {
        // A negative height is a count of lines: −2.5 makes the frame 2.5 line spacings tall, so
        // only two whole lines fit and the second ends in an ellipsis.
        Label label(QRectF(0, 0, 120, c.height < 0 ? -c.height * lineHeight : c.height));
        label.setFontSize(14);
        label.setNumberOfLines(c.numberOfLines);
        label.setLineBreakMode(c.mode);
        label.setText(kLongText);
        EXPECT_EQ(label.visibleLineCount(), c.visible < 0 ? allLines : c.visible) << c.numberOfLines << " " << c.height;
        const QString last = label.truncatedLastLine();
        // Only the truncating modes end in "…"; word wrap and clip cut the text without one.
        EXPECT_EQ(last.endsWith(QStringLiteral("…")), c.ellipsis) << last.toStdString();
    }
}

TEST(LabelTest, SizeThatFitsMeasuresTheWrappedTextAndLineSpacing)
{
    Label label;
    label.setFontSize(12);
    label.setNumberOfLines(0);
    EXPECT_EQ(label.sizeThatFits(QSizeF(100, 0)), QSizeF(0, 0)) << "no text, no size";

    label.setText(QStringLiteral("第一行"));
    // One line's height is measured from one line of text, so the two-line text should be about
    // twice it, allowing a point for rounding.
    const qreal lineHeight = label.sizeThatFits(QSizeF(300, 0)).height();
    label.setText(QStringLiteral("第一行\n第二行"));
    const QSizeF plain = label.sizeThatFits(QSizeF(300, 0));
    EXPECT_NEAR(plain.height(), 2 * lineHeight, 1);

    AttributedString spaced(label.text());
    AttributedString::ParagraphStyle style;
    style.lineSpacing = 6;
    // Two lines have one gap between them, so 6 points of line spacing add 6 to the height once.
    spaced.setParagraphStyle(style);
    label.setAttributedText(spaced);
    EXPECT_NEAR(label.sizeThatFits(QSizeF(300, 0)).height(), plain.height() + 6, 1);

    // With one line shown there is no gap between lines, so the height is exactly one line's,
    // spacing or not.
    label.setNumberOfLines(1);
    EXPECT_EQ(label.sizeThatFits(QSizeF(300, 0)).height(), lineHeight);
}

TEST(LabelTest, AttributedRunsChangeSizesAndSettingPlainTextDropsThem)
{
    Label label(QRectF(0, 0, 300, 40));
    label.setFontSize(15);
    AttributedString text(QStringLiteral("恭喜用户 A、B 获奖"));
    AttributedString::Run bigger;
    // The run covers characters 5 to 8 at twice the label's 15-point size, so the styled text is
    // both wider and taller than the plain text.
    bigger.start = 5;
    bigger.length = 4;
    bigger.fontSize = 30;
    bigger.color = QColor(0, 55, 127);
    text.addRun(bigger);
    label.setAttributedText(text);
    ASSERT_TRUE(label.hasAttributedText());
    const QSizeF styled = label.sizeThatFits(QSizeF());

    // Setting plain text through setText drops every run, as hasAttributedText then reports.
    label.setText(text.text());
    EXPECT_FALSE(label.hasAttributedText());
    EXPECT_GT(styled.width(), label.sizeThatFits(QSizeF()).width());
    EXPECT_GT(styled.height(), label.sizeThatFits(QSizeF()).height());
}

namespace {

// A label of the given bounds, lines and mode showing kLongText's first `length` characters
// (all of it for -1), optionally as attributed text.
struct TruncationCase
{
    const char* name;
    qreal width; // 0: exactly the width sizeThatFits gives the text
    qreal height;
    int numberOfLines;
    Label::LineBreakMode mode;
    int length;
    bool attributed;
    // The expected isTruncatingText result, and for plain text outside Clip mode also whether a
    // cut last line is reported.
    bool truncating;
};

class LabelTruncationTest : public ::testing::TestWithParam<TruncationCase>
{
};

TEST_P(LabelTruncationTest, SaysWhetherTheBoundsShowTheWholeText)
{
    const TruncationCase& c = GetParam();
    Label label;
    label.setFontSize(14);
    label.setNumberOfLines(c.numberOfLines);
    label.setLineBreakMode(c.mode);
    const QString text = c.length < 0 ? kLongText : kLongText.left(c.length);
    if (c.attributed)
        label.setAttributedText(AttributedString(text));
    else
        label.setText(text);
    // Width 0 sizes the frame to the text's own width, so SizedToFitItsText checks that an exact
    // fit is not reported as truncation.
    const qreal width = c.width > 0 ? c.width : label.sizeThatFits(QSizeF()).width();
    label.setFrame(QRectF(0, 0, width, c.height));

    EXPECT_EQ(label.isTruncatingText(), c.truncating);
    // What is drawn agrees: plain text cut on one line ends in the ellipsis.
    if (!c.attributed && c.mode != Label::LineBreakMode::Clip) {
        // Clip mode draws no ellipsis, so for it only isTruncatingText is checked.
        EXPECT_EQ(!label.truncatedLastLine().isEmpty(), c.truncating);
    }
}

// The name generator returns each case's name, so names must be unique and contain only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, LabelTruncationTest,
    ::testing::Values(TruncationCase{ "NoText", 10, 20, 1, Label::LineBreakMode::TruncateTail, 0, false, false },
        TruncationCase{ "OneLineThatFits", 1000, 20, 1, Label::LineBreakMode::TruncateTail, -1, false, false },
        TruncationCase{ "SizedToFitItsText", 0, 20, 1, Label::LineBreakMode::TruncateTail, 9, false, false },
        TruncationCase{ "OneLineTooWide", 100, 20, 1, Label::LineBreakMode::TruncateTail, -1, false, true },
        TruncationCase{ "HeadTruncated", 100, 20, 1, Label::LineBreakMode::TruncateHead, -1, false, true },
        TruncationCase{ "ClippedAtTheEdge", 100, 20, 1, Label::LineBreakMode::Clip, -1, false, true },
        TruncationCase{ "AttributedCutAtTheEdge", 100, 20, 1, Label::LineBreakMode::TruncateTail, -1, true, true },
        TruncationCase{ "WrappedIntoRoomEnough", 120, 1000, 0, Label::LineBreakMode::WordWrap, -1, false, false },
        TruncationCase{ "LinesLeftOutByTheirNumber", 120, 1000, 2, Label::LineBreakMode::TruncateTail, -1, false, true },
        TruncationCase{ "LinesLeftOutByTheHeight", 120, 40, 0, Label::LineBreakMode::TruncateTail, -1, false, true }),
    [](const ::testing::TestParamInfo<TruncationCase>& info) { return std::string(info.param.name); });

} // namespace
