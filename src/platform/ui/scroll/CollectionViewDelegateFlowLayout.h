#pragma once

#include "platform/ui/scroll/CollectionViewDelegate.h"

#include <QMarginsF>
#include <QSizeF>

class CollectionViewLayout;

// Per-item and per-section measures for a flow layout. The defaults read the flow layout's own
// properties, so a delegate answers only what differs.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate
{
public:
    virtual QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout, const IndexPath& indexPath);
    virtual QMarginsF insetForSectionAtIndex(CollectionView* collectionView, CollectionViewLayout* layout, int section);
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView* collectionView, CollectionViewLayout* layout, int section);
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView* collectionView, CollectionViewLayout* layout, int section);
    virtual QSizeF referenceSizeForHeaderInSection(CollectionView* collectionView, CollectionViewLayout* layout, int section);
    virtual QSizeF referenceSizeForFooterInSection(CollectionView* collectionView, CollectionViewLayout* layout, int section);
};
