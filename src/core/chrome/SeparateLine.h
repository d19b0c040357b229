#pragma once

#include <QRectF>

class TableViewCell;
class View;

// The thin grey divider rows draw under themselves.
class SeparateLine
{
public:
    // Adds a line over the cell from the rectangle's origin across its width, as thick as the
    // rectangle is high, in the palette's separator colour. Like a stroked path, the thickness is centred on
    // the line through the origin. Each call adds another line; the returned view belongs to the
    // cell. A null cell gets nothing (null is returned).
    static View* addSeparateLineWithFrame(TableViewCell* cell, const QRectF& rect);
};
