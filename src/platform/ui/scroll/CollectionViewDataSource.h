#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <QString>

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

// Where a collection's items come from. Only the item count and the cells are required.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView* collectionView) { return 1; }
    virtual int numberOfItemsInSection(CollectionView* collectionView, int section) = 0;
    // A cell for the item, as a rule one dequeued from the collection and filled. A null cell
    // shows as an empty item.
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) = 0;
    // A supplementary view (CollectionView::elementKindSectionHeader or ...Footer) dequeued from
    // the collection; null shows nothing there.
    virtual CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collectionView, const QString& kind, const IndexPath& indexPath)
    {
        return nullptr;
    }
};
