/*
 * Places the hot-keyword chips once per prepareLayout. For each item of section 0 it keeps the
 * flow layout's size and replaces the origin. The stored list answers every rect and each placed
 * item. Every bounds change reruns the pass, and the content is pinned to the cloud's frame, so
 * the cloud does not scroll.
 */
#include "search/page/HotKeyWordLayout.h"

#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"

HotKeyWordLayout::HotKeyWordLayout(QObject* parent)
    : CollectionViewFlowLayout(parent)
{
    setScrollDirection(ScrollDirection::Vertical);
    // Every item gets a third of the screen width less 40, and a height of 34; on a 375-point
    // screen that is 111.67 by 34.
    setItemSize(QSizeF((Screen::width() - 40) / 3, 34));
    setMinimumLineSpacing(kSpacing);
    setMinimumInteritemSpacing(kSpacing);
}

void HotKeyWordLayout::prepareLayout()
{
    CollectionViewFlowLayout::prepareLayout();
    CollectionView* cloud = collectionView();
    m_cellCount = cloud && cloud->numberOfSections() > 0 ? cloud->numberOfItemsInSection(0) : 0;
    m_lastItemPoint = QPointF(0, kSpacing);
    m_placed.clear();
    const double width = cloud ? cloud->frameWidth() : 0;
    // Placed once per preparation, in order: each chip's place depends on the one before.
    for (int item = 0; item < m_cellCount; ++item) {
        CollectionViewLayoutAttributes attributes = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0));
        const QSizeF size = attributes.frame.size();
        QPointF origin(m_lastItemPoint.x() + kSpacing, m_lastItemPoint.y());
        // The test uses the full cloud width, with no right margin. With 111.67-wide chips in a
        // 375 cloud, the first chip sits at 10, the third ends at 365 and stays, and the fourth
        // would end at 486.67, so it opens a new line at (10, 54).
        if (m_lastItemPoint.x() + kSpacing + size.width() > width)
            origin = QPointF(kSpacing, m_lastItemPoint.y() + size.height() + kSpacing);
        attributes.frame = QRectF(origin, size);
        m_lastItemPoint = QPointF(origin.x() + size.width(), origin.y());
        m_placed.append(attributes);
    }
}

QSizeF HotKeyWordLayout::collectionViewContentSize() const
{
    const CollectionView* cloud = collectionView();
    return cloud ? cloud->frame().size() : QSizeF();
}

QList<CollectionViewLayoutAttributes> HotKeyWordLayout::layoutAttributesForElementsInRect(const QRectF&) { return m_placed; }

CollectionViewLayoutAttributes HotKeyWordLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < m_placed.size())
        return m_placed.at(indexPath.row);
    return CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
}

bool HotKeyWordLayout::shouldInvalidateLayoutForBoundsChange(const QRectF&) { return true; }
