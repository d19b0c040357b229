#pragma once

#include "platform/ui/scroll/CollectionViewFlowLayout.h"

#include <QList>
#include <QPointF>

// The hot-keyword cloud: chips of their own widths placed left to right, 10 points from the left
// edge and 10 apart, a chip that would cross the right edge opening the next line 10 points lower.
// The content is the cloud's own size, so lines past its height are placed but never seen.
class HotKeyWordLayout : public CollectionViewFlowLayout
{
    Q_OBJECT
public:
    explicit HotKeyWordLayout(QObject* parent = nullptr);

    static constexpr double kSpacing = 10;

    int cellCount() const { return m_cellCount; }
    QPointF lastItemPoint() const { return m_lastItemPoint; }

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) override;
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) override;
    bool shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) override;

private:
    int m_cellCount = 0;
    QPointF m_lastItemPoint;
    QList<CollectionViewLayoutAttributes> m_placed;
};
