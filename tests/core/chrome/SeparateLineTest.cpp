/*
 * Checks that each call adds a grey, touch-transparent line named separateLine to the cell and
 * returns it, in call order, and that a null parent gives null.
 */
#include "core/chrome/SeparateLine.h"
#include "platform/ui/scroll/TableViewCell.h"

#include <gtest/gtest.h>

TEST(SeparateLineTest, EachCallAddsAGreyLineAsThickAsTheRectangleIsHigh)
{
    TableViewCell cell;
    cell.resize(375, 60);
    // The line moves up by half its height: 59.5 - 0.5 / 2 = 59.25 and 30 - 1 / 2 = 29.5, keeping
    // x, width and height.
    const struct
    {
        QRectF rect;
        QRectF line; // the stroke is centred on the line through the origin
    } cases[] = {
        { QRectF(15, 59.5, 360, 0.5), QRectF(15, 59.25, 360, 0.5) },
        { QRectF(0, 30, 375, 1), QRectF(0, 29.5, 375, 1) },
    };
    QList<View*> lines;
    for (const auto& c : cases) {
        View* line = SeparateLine::addSeparateLineWithFrame(&cell, c.rect);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parentWidget(), &cell);
        EXPECT_EQ(line->frame(), c.line);
        EXPECT_EQ(line->backgroundColor(), QColor(221, 221, 221));
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        lines.append(line);
    }
    EXPECT_EQ(cell.findChildren<View*>(QStringLiteral("separateLine"), Qt::FindDirectChildrenOnly), lines);
    EXPECT_EQ(SeparateLine::addSeparateLineWithFrame(nullptr, QRectF(0, 0, 10, 1)), nullptr);
}
