/*
 * Draws one divider view on a cell, with its thickness split around the rectangle's top edge: a
 * rectangle at y 44 and 1 high gives a line from 43.5 to 44.5.
 */
#include "core/chrome/SeparateLine.h"

#include "core/style/Palette.h"
#include "platform/ui/scroll/TableViewCell.h"

View* SeparateLine::addSeparateLineWithFrame(TableViewCell* cell, const QRectF& rect)
{
    if (!cell)
        return nullptr;
    const double thickness = rect.height();
    auto* line = new View(QRectF(rect.x(), rect.y() - thickness / 2, rect.width(), thickness), cell);
    line->setObjectName(QStringLiteral("separateLine"));
    line->setBackgroundColor(Palette::kSeparator);
    line->setAttribute(Qt::WA_TransparentForMouseEvents); // a drawing, never a touch target
    line->show();
    line->raise();
    return line;
}
