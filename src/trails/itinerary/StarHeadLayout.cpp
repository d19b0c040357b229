/*
 * Sets up a gapless horizontal flow of items a third of the screen wide, and snaps each fling to
 * an item boundary.
 */
#include "trails/itinerary/StarHeadLayout.h"

#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"

#include <cmath>

StarHeadLayout::StarHeadLayout(QObject* parent)
    : CollectionViewFlowLayout(parent)
{
    setScrollDirection(ScrollDirection::Horizontal);
    setItemSize(QSizeF(Screen::width() / 3, kItemHeight));
    setMinimumLineSpacing(0);
    setMinimumInteritemSpacing(0);
}

QPointF StarHeadLayout::targetContentOffsetForProposedContentOffset(const QPointF& proposedContentOffset, const QPointF& velocity)
{
    const double itemWidth = itemSize().width();
    const CollectionView* strip = collectionView();
    if (!strip || itemWidth <= 0)
        return proposedContentOffset;
    // Adding half a width before truncating rounds to the nearest item. With 120-point items, an
    // offset of 170 gives (170 + 60) / 120 = 1.9, so index 1; an offset of 190 gives 2.08, so
    // index 2.
    const double index = std::trunc((strip->contentOffset().x() + itemWidth / 2) / itemWidth);
    return QPointF(index * (itemWidth + minimumLineSpacing()), proposedContentOffset.y());
}
