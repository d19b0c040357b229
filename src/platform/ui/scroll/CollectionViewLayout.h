#pragma once

#include "platform/ui/scroll/CollectionViewLayoutAttributes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>

class CollectionView;

// Decides where a collection's items and supplementary views go. A layout is prepared whenever
// it is invalid (after a reload, after invalidateLayout(), and on a change of the collection's
// bounds for which shouldInvalidateLayoutForBoundsChange() answers true); the collection then
// asks for the elements in the rectangle on screen. Custom layouts subclass this class, or the
// flow layout, and the collection view owns the layout it is given.
class CollectionViewLayout : public QObject
{
    Q_OBJECT
public:
    explicit CollectionViewLayout(QObject* parent = nullptr);

    CollectionView* collectionView() const;

    virtual void prepareLayout() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) = 0;
    virtual CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) = 0;
    virtual CollectionViewLayoutAttributes layoutAttributesForSupplementaryViewOfKind(const QString& kind, const IndexPath& indexPath);
    // Asked when the visible rectangle moves or resizes; true prepares the layout again.
    virtual bool shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds);
    // Where a drag that was let go comes to rest (snapping); `velocity` in points per
    // millisecond. The base keeps the proposed offset.
    virtual QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposedContentOffset, const QPointF& velocity);

    // Prepares the layout again before the next layout pass.
    void invalidateLayout();

private:
    friend class CollectionView;
    QPointer<CollectionView> m_collectionView;
};
