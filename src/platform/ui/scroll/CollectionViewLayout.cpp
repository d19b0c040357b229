/*
 * Base behaviour for layouts: no supplementary views, no re-preparation when the bounds change,
 * and a drag comes to rest where it was proposed; invalidateLayout() passes the request on to the
 * collection.
 */
#include "platform/ui/scroll/CollectionViewLayout.h"

#include "platform/ui/scroll/CollectionView.h"

CollectionViewLayout::CollectionViewLayout(QObject* parent)
    : QObject(parent)
{
}

CollectionView* CollectionViewLayout::collectionView() const { return m_collectionView; }

CollectionViewLayoutAttributes CollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(const QString&, const IndexPath&)
{
    return CollectionViewLayoutAttributes();
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const QRectF&) { return false; }

QPointF CollectionViewLayout::targetContentOffsetForProposedContentOffset(const QPointF& proposedContentOffset, const QPointF&)
{
    return proposedContentOffset;
}

void CollectionViewLayout::invalidateLayout()
{
    // A QPointer reads as null once its collection is destroyed, so invalidating a layout without
    // a collection does nothing.
    if (m_collectionView)
        m_collectionView->layoutInvalidated();
}
