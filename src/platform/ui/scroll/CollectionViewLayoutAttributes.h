#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <QRectF>
#include <QString>

// Where a layout puts one element of a collection: an item's cell, or a supplementary view such
// as a section header or footer (named by its kind).
struct CollectionViewLayoutAttributes
{
    enum class Category { Cell, SupplementaryView };

    Category category = Category::Cell;
    QString representedElementKind; // supplementary views only
    IndexPath indexPath;
    QRectF frame;
    int zIndex = 0;
    bool hidden = false;

    static CollectionViewLayoutAttributes forCell(const IndexPath& indexPath, const QRectF& frame = QRectF())
    {
        CollectionViewLayoutAttributes attributes;
        attributes.indexPath = indexPath;
        attributes.frame = frame;
        return attributes;
    }
    static CollectionViewLayoutAttributes forSupplementaryView(const QString& kind, const IndexPath& indexPath, const QRectF& frame = QRectF())
    {
        CollectionViewLayoutAttributes attributes;
        attributes.category = Category::SupplementaryView;
        attributes.representedElementKind = kind;
        attributes.indexPath = indexPath;
        attributes.frame = frame;
        return attributes;
    }

    // A layout that has nothing for an element answers attributes without a valid index path.
    bool isValid() const { return indexPath.isValid(); }
    QSizeF size() const { return frame.size(); }
    void setSize(const QSizeF& size) { frame.setSize(size); }
    QPointF center() const { return frame.center(); }
    void setCenter(const QPointF& center) { frame.moveCenter(center); }
};
