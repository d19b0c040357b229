/*
 * Default answers for the flow-layout delegate. Each one reads the matching property of the layout
 * it is asked about, so a delegate that overrides only some methods keeps the layout's own
 * settings for the rest. If the layout is not a CollectionViewFlowLayout, the answers are an empty
 * size, zero margins or zero spacing.
 */
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"

#include "platform/ui/scroll/CollectionViewFlowLayout.h"

namespace {
// qobject_cast returns null both for a null layout and for a layout of another class; the methods
// below take their fallback values in either case.
const CollectionViewFlowLayout* flowOf(CollectionViewLayout* layout) { return qobject_cast<const CollectionViewFlowLayout*>(layout); }
} // namespace

QSizeF CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout* layout, const IndexPath&)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->itemSize() : QSizeF();
}

QMarginsF CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView*, CollectionViewLayout* layout, int)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->sectionInset() : QMarginsF();
}

double CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView*, CollectionViewLayout* layout, int)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->minimumLineSpacing() : 0;
}

double CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView*, CollectionViewLayout* layout, int)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->minimumInteritemSpacing() : 0;
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView*, CollectionViewLayout* layout, int)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->headerReferenceSize() : QSizeF();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView*, CollectionViewLayout* layout, int)
{
    const auto* flow = flowOf(layout);
    return flow ? flow->footerReferenceSize() : QSizeF();
}
