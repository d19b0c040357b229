#pragma once

#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

class CollectionView;
class CollectionViewCell;

// What a collection tells about taps and display, on top of the scroll callbacks.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {}
    virtual void willDisplayCell(CollectionView* collectionView, CollectionViewCell* cell, const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(CollectionView* collectionView, CollectionViewCell* cell, const IndexPath& indexPath) {}
};
