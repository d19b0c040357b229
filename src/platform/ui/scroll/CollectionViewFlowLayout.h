#pragma once

#include "platform/ui/scroll/CollectionViewLayout.h"

#include <QMarginsF>

#include <vector>

// Items in lines, as text flows: along the width for vertical scrolling (lines are rows), along
// the height for horizontal scrolling (lines are columns). Each section starts with its header,
// then its inset, its lines, the rest of its inset and its footer.
//
// A line holds as many items as fit with at least the inter-item spacing between them; the room
// left over is shared out between them (a line of one item centres it), and items shorter than
// their line are centred across it. Lines are at least the line spacing apart.
// Sizes, insets, spacings and reference sizes come from the delegate when it is a
// CollectionViewDelegateFlowLayout, else from the properties below.
class CollectionViewFlowLayout : public CollectionViewLayout
{
    Q_OBJECT
public:
    enum class ScrollDirection { Vertical, Horizontal };

    explicit CollectionViewFlowLayout(QObject* parent = nullptr);

    ScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(ScrollDirection direction);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size);
    double minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(double spacing);
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF& inset);
    // Headers and footers take the height (vertical) or the width (horizontal) of these sizes and
    // the whole breadth of the collection; an empty size means none.
    QSizeF headerReferenceSize() const { return m_headerReferenceSize; }
    void setHeaderReferenceSize(const QSizeF& size);
    QSizeF footerReferenceSize() const { return m_footerReferenceSize; }
    void setFooterReferenceSize(const QSizeF& size);

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) override;
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) override;
    CollectionViewLayoutAttributes layoutAttributesForSupplementaryViewOfKind(const QString& kind, const IndexPath& indexPath) override;
    // Only a change of size moves anything.
    bool shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) override;

private:
    struct Item
    {
        QRectF frame;
        double lineStart = 0; // along the scroll direction
        double lineEnd = 0;
    };
    struct Section
    {
        int firstItem = 0;
        int itemCount = 0;
        QRectF header;
        QRectF footer;
    };
    struct Measures
    {
        QMarginsF inset;
        double lineSpacing = 0;
        double interitemSpacing = 0;
        QSizeF header;
        QSizeF footer;
    };

    Measures measuresForSection(int section) const;
    QSizeF sizeForItem(const IndexPath& indexPath) const;
    // Lays out one section's items from `start` along the scroll direction; returns where its
    // last line ends.
    double layoutItems(int section, int count, const Measures& measures, double start, double breadth);
    bool vertical() const { return m_scrollDirection == ScrollDirection::Vertical; }

    ScrollDirection m_scrollDirection = ScrollDirection::Vertical;
    QSizeF m_itemSize = QSizeF(50, 50);
    double m_minimumLineSpacing = 10;
    double m_minimumInteritemSpacing = 10;
    QMarginsF m_sectionInset;
    QSizeF m_headerReferenceSize;
    QSizeF m_footerReferenceSize;

    std::vector<Item> m_items; // all sections, in order
    std::vector<Section> m_sections;
    QSizeF m_contentSize;
    QSizeF m_preparedSize;
};
