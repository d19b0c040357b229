/*
 * Computes a flow layout once per preparation and answers every later query from that cached
 * result. prepareLayout() walks the sections in order, taking measures and item sizes from the
 * delegate or the properties, and has layoutItems() place the lines. All item frames go into one
 * flat vector, and each Section finds its own items through firstItem and itemCount. The query
 * methods only read that cache, so their answers describe the last prepareLayout(); every setter
 * calls invalidateLayout() so that the collection prepares the layout again.
 */
#include "platform/ui/scroll/CollectionViewFlowLayout.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// Negative, zero, NaN and infinite lengths become 0, and anything above a million is capped, so a
// bad delegate answer cannot push positions off to infinity. For example, -5 gives 0 and 2e7 gives
// 1e6.
double cleanLength(double value) { return std::isfinite(value) && value > 0 ? std::min(value, 1.0e6) : 0; }

QSizeF cleanSize(const QSizeF& size) { return QSizeF(cleanLength(size.width()), cleanLength(size.height())); }
} // namespace

CollectionViewFlowLayout::CollectionViewFlowLayout(QObject* parent)
    : CollectionViewLayout(parent)
{
}

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction)
{
    // Setters store the value without comparing it with the old one and always invalidate; with no
    // collection attached, invalidateLayout() does nothing.
    m_scrollDirection = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(const QSizeF& size)
{
    m_itemSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing)
{
    m_minimumLineSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing)
{
    m_minimumInteritemSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const QMarginsF& inset)
{
    m_sectionInset = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(const QSizeF& size)
{
    m_headerReferenceSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(const QSizeF& size)
{
    m_footerReferenceSize = size;
    invalidateLayout();
}

CollectionViewFlowLayout::Measures CollectionViewFlowLayout::measuresForSection(int section) const
{
    CollectionView* collection = collectionView();
    auto* delegate = collection ? dynamic_cast<CollectionViewDelegateFlowLayout*>(collection->delegate()) : nullptr;
    // The delegate methods take a non-const layout pointer, but this method is const.
    auto* self = const_cast<CollectionViewFlowLayout*>(this);
    Measures measures;
    // A flow delegate answers all five measures. Its defaults read these same properties back, so
    // a delegate that overrides only one measure still gets the properties for the others.
    if (delegate) {
        measures.inset = delegate->insetForSectionAtIndex(collection, self, section);
        measures.lineSpacing = delegate->minimumLineSpacingForSectionAtIndex(collection, self, section);
        measures.interitemSpacing = delegate->minimumInteritemSpacingForSectionAtIndex(collection, self, section);
        measures.header = delegate->referenceSizeForHeaderInSection(collection, self, section);
        measures.footer = delegate->referenceSizeForFooterInSection(collection, self, section);
    } else {
        measures.inset = m_sectionInset;
        measures.lineSpacing = m_minimumLineSpacing;
        measures.interitemSpacing = m_minimumInteritemSpacing;
        measures.header = m_headerReferenceSize;
        measures.footer = m_footerReferenceSize;
    }
    // Cleaning happens after either source, so a negative spacing counts as zero. The inset is
    // passed through unchanged.
    measures.lineSpacing = cleanLength(measures.lineSpacing);
    measures.interitemSpacing = cleanLength(measures.interitemSpacing);
    measures.header = cleanSize(measures.header);
    measures.footer = cleanSize(measures.footer);
    return measures;
}

QSizeF CollectionViewFlowLayout::sizeForItem(const IndexPath& indexPath) const
{
    CollectionView* collection = collectionView();
    auto* delegate = collection ? dynamic_cast<CollectionViewDelegateFlowLayout*>(collection->delegate()) : nullptr;
    // The same rule as for the measures: a flow delegate decides the size, otherwise the single
    // itemSize property applies to every item.
    const QSizeF size = delegate ? delegate->sizeForItemAtIndexPath(collection, const_cast<CollectionViewFlowLayout*>(this), indexPath) : m_itemSize;
    return cleanSize(size);
}

void CollectionViewFlowLayout::prepareLayout()
{
    // The cache is cleared before the collection check, so a layout without a collection answers
    // no elements and a zero content size.
    m_items.clear();
    m_sections.clear();
    m_contentSize = QSizeF();
    CollectionView* collection = collectionView();
    if (!collection)
        return;
    const QMarginsF contentInset = collection->contentInset();
    const QSizeF viewport(
        collection->width() - contentInset.left() - contentInset.right(), collection->height() - contentInset.top() - contentInset.bottom());
    // This records the whole widget size rather than the inset viewport;
    // shouldInvalidateLayoutForBoundsChange() compares against it.
    m_preparedSize = QSizeF(collection->size());
    // Breadth: across the scroll direction; position: along it.
    const double breadth = std::max(0.0, vertical() ? viewport.width() : viewport.height());
    double position = 0;
    const int sections = collection->numberOfSections();
    m_sections.reserve(size_t(sections));
    for (int s = 0; s < sections; ++s) {
        const Measures m = measuresForSection(s);
        Section section;
        section.firstItem = int(m_items.size());
        section.itemCount = collection->numberOfItemsInSection(s);
        const double headerLength = vertical() ? m.header.height() : m.header.width();
        // A zero header length leaves section.header as an empty QRectF, which the queries treat
        // as no header.
        if (headerLength > 0)
            section.header = vertical() ? QRectF(0, position, breadth, headerLength) : QRectF(position, 0, headerLength, breadth);
        position += headerLength;
        // An empty section skips its inset entirely, so only its header and footer take room.
        if (section.itemCount > 0) {
            position += vertical() ? m.inset.top() : m.inset.left();
            position = layoutItems(s, section.itemCount, m, position, breadth);
            position += vertical() ? m.inset.bottom() : m.inset.right();
        }
        const double footerLength = vertical() ? m.footer.height() : m.footer.width();
        if (footerLength > 0)
            section.footer = vertical() ? QRectF(0, position, breadth, footerLength) : QRectF(position, 0, footerLength, breadth);
        position += footerLength;
        m_sections.push_back(section);
    }
    m_contentSize = vertical() ? QSizeF(breadth, position) : QSizeF(position, breadth);
}

double CollectionViewFlowLayout::layoutItems(int section, int count, const Measures& m, double start, double breadth)
{
    const double leading = vertical() ? m.inset.left() : m.inset.top();
    const double trailing = vertical() ? m.inset.right() : m.inset.bottom();
    const double available = std::max(0.0, breadth - leading - trailing);
    auto along = [this](const QSizeF& size) { return vertical() ? size.height() : size.width(); };
    auto across = [this](const QSizeF& size) { return vertical() ? size.width() : size.height(); };

    // Each item's size is fetched once, because the fill loop and the placement loop both read it
    // more than once.
    std::vector<QSizeF> sizes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        sizes[size_t(i)] = sizeForItem(IndexPath(section, i));

    double position = start;
    int first = 0;
    while (first < count) {
        // Fill the line: always one item, then as many as fit with the least spacing.
        int end = first + 1;
        double used = across(sizes[size_t(first)]);
        // Worked example: with 300 available, a spacing of 10 and items 90 wide, used grows to 90,
        // 190 and 290; a fourth item would need 390, so the line holds three. The 1e-6 slack keeps
        // an exact fit from failing on rounding.
        while (end < count && used + m.interitemSpacing + across(sizes[size_t(end)]) <= available + 1e-6) {
            used += m.interitemSpacing + across(sizes[size_t(end)]);
            ++end;
        }
        const int inLine = end - first;
        double lineLength = 0;
        double itemsAcross = 0;
        for (int i = first; i < end; ++i) {
            lineLength = std::max(lineLength, along(sizes[size_t(i)]));
            itemsAcross += across(sizes[size_t(i)]);
        }
        // The room left over goes between the items; a lone item stands in the middle.
        const double gap = inLine > 1 ? std::max(m.interitemSpacing, (available - itemsAcross) / (inLine - 1)) : 0;
        // A lone item 100 wide in 300 starts at leading + 100. A lone item wider than the room
        // starts at leading.
        double offset = leading + (inLine == 1 ? std::max(0.0, (available - itemsAcross) / 2) : 0);
        for (int i = first; i < end; ++i) {
            const QSizeF size = sizes[size_t(i)];
            // The line is as long as its longest item; an item 40 long in a line of 60 sits 10 in.
            const double centred = position + (lineLength - along(size)) / 2;
            Item item;
            item.frame = vertical() ? QRectF(offset, centred, size.width(), size.height()) : QRectF(centred, offset, size.width(), size.height());
            // The line bounds are stored on every item so that layoutAttributesForElementsInRect()
            // can binary-search by line.
            item.lineStart = position;
            item.lineEnd = position + lineLength;
            m_items.push_back(item);
            offset += across(size) + gap;
        }
        position += lineLength;
        first = end;
        // Line spacing is added only between lines, never after the last one, so the bottom inset
        // follows the last line directly.
        if (first < count)
            position += m.lineSpacing;
    }
    return position;
}

QSizeF CollectionViewFlowLayout::collectionViewContentSize() const { return m_contentSize; }

QList<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect)
{
    QList<CollectionViewLayoutAttributes> attributes;
    const double from = vertical() ? rect.top() : rect.left();
    const double to = vertical() ? rect.bottom() : rect.right();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        // Headers and footers always use item 0 of their section as the index path.
        if (!section.header.isEmpty() && section.header.intersects(rect))
            attributes.append(
                CollectionViewLayoutAttributes::forSupplementaryView(CollectionView::elementKindSectionHeader, IndexPath(s, 0), section.header));
        // Lines come in order: find the first that ends after the rectangle starts.
        const auto begin = m_items.begin() + section.firstItem;
        const auto end = begin + section.itemCount;
        // Within a section, lines are appended in increasing position, so lineEnd never decreases
        // and partition_point can skip every line that ends at or before the rectangle's start.
        auto it = std::partition_point(begin, end, [from](const Item& item) { return item.lineEnd <= from; });
        // The loop stops at the first line that starts at or past the rectangle's end. Items in
        // between are still tested with intersects(), because an item can be shorter than its line
        // or lie outside the rectangle across it.
        for (; it != end && it->lineStart < to; ++it)
            if (it->frame.intersects(rect))
                attributes.append(CollectionViewLayoutAttributes::forCell(IndexPath(s, int(it - begin)), it->frame));
        if (!section.footer.isEmpty() && section.footer.intersects(rect))
            attributes.append(
                CollectionViewLayoutAttributes::forSupplementaryView(CollectionView::elementKindSectionFooter, IndexPath(s, 0), section.footer));
    }
    return attributes;
}

CollectionViewLayoutAttributes CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath)
{
    // Out-of-range paths answer default attributes, whose index path is invalid.
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size()))
        return CollectionViewLayoutAttributes();
    const Section& section = m_sections[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= section.itemCount)
        return CollectionViewLayoutAttributes();
    return CollectionViewLayoutAttributes::forCell(indexPath, m_items[size_t(section.firstItem + indexPath.row)].frame);
}

CollectionViewLayoutAttributes CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const QString& kind, const IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size()))
        return CollectionViewLayoutAttributes();
    const Section& section = m_sections[size_t(indexPath.section)];
    // Any kind other than header or footer gets an empty frame, which is answered as invalid
    // attributes.
    const QRectF frame = kind == CollectionView::elementKindSectionHeader   ? section.header
                         : kind == CollectionView::elementKindSectionFooter ? section.footer
                                                                            : QRectF();
    if (frame.isEmpty())
        return CollectionViewLayoutAttributes();
    return CollectionViewLayoutAttributes::forSupplementaryView(kind, IndexPath(indexPath.section, 0), frame);
}

// Scrolling alone keeps the size the layout was prepared for, so only a resize re-flows the lines.
bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) { return newBounds.size() != m_preparedSize; }
