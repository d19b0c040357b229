// Texts from the server and from users reach these labels; markup in them must show as typed.
#include "platform/ui/NavigationBar.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/StockRefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewCell.h"
#include "platform/ui/scroll/TableViewHeaderFooterView.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

TEST(PlainTextLabelsTest, MarkupInServerTextShowsLiterally)
{
    // A bold tag, an image tag and an entity all vanish under rich text, so every one of them must
    // show as typed.
    const QString markup = QStringLiteral("<b>粉丝</b> <img src=\"x\">&amp;");
    TableViewCell cell(TableViewCell::CellStyle::Subtitle, QStringLiteral("Row"));
    TableViewHeaderFooterView headerView;
    NavigationBar bar;
    TableView table(QRectF(0, 0, 375, 667), TableView::Style::Plain);
    auto* header = new StockRefreshHeader;
    auto* footer = new RefreshFooter;
    table.setRefreshHeader(header);
    table.setRefreshFooter(footer);

    // Each row pairs a trace name with one label reached through its owner's getter, covering
    // cells, headers, the bar and both refresh views.
    const struct
    {
        const char* name;
        QLabel* label;
    } cases[] = {
        { "cell text", cell.textLabel() },
        { "cell detail", cell.detailTextLabel() },
        { "section header", headerView.textLabel() },
        { "navigation title", bar.titleLabel() },
        { "refresh header state", header->stateLabel() },
        { "refresh header time", header->lastUpdatedTimeLabel() },
        { "refresh footer state", footer->stateLabel() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every getter must hand back a real label, or the row stops before it dereferences it.
        ASSERT_NE(c.label, nullptr);
        c.label->setText(markup);
        // The format must be PlainText itself, not AutoText, which would switch to rich text on
        // detecting tags.
        EXPECT_EQ(c.label->textFormat(), Qt::PlainText);
        // Shown literally, the tags take room of their own.
        EXPECT_GE(c.label->sizeHint().width(), QFontMetrics(c.label->font()).horizontalAdvance(markup) - 2);
    }
}
