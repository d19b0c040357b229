/*
 * Records the vertical layout of a sectioned table as running offsets. beginSection, addRow and
 * endSection must be called in that order for each section; each adds its height to m_height, so
 * section tops, row tops and flat row indexes only grow. The look-ups depend on that order:
 * indexPath, rowsIn and sectionsIn each run a binary search through partitionPoint, and rowAt
 * narrows with rowsIn and then checks each candidate.
 */
#include "platform/ui/scroll/TableGeometry.h"

#include <algorithm>

namespace {
// The first index in [from, to) where `before` turns false; it must hold for a prefix only.
template<class Predicate>
int partitionPoint(int from, int to, Predicate before)
{
    while (from < to) {
        // Written as from + half the span rather than (from + to) / 2, so the sum cannot overflow
        // int.
        const int middle = from + (to - from) / 2;
        if (before(middle))
            from = middle + 1;
        else
            to = middle;
    }
    // Equals `to` when `before` holds everywhere and the original `from` when it holds nowhere, so
    // an empty range returns `from`.
    return from;
}
} // namespace

void TableGeometry::clear()
{
    m_sections.clear();
    m_rowTops.clear();
    m_rowHeights.clear();
    m_height = 0;
}

void TableGeometry::reserve(int sections, int rows)
{
    m_sections.reserve(size_t(std::max(0, sections)));
    m_rowTops.reserve(size_t(std::max(0, rows)));
    m_rowHeights.reserve(size_t(std::max(0, rows)));
}

void TableGeometry::beginSection(double headerHeight)
{
    Section section;
    section.top = m_height;
    section.headerHeight = headerHeight;
    // The number of rows added so far, so flat indexes run on without a gap from one section to
    // the next.
    section.firstRow = totalRows();
    m_sections.push_back(section);
    m_height += headerHeight;
}

void TableGeometry::addRow(double height)
{
    m_rowTops.push_back(m_height);
    m_rowHeights.push_back(height);
    m_height += height;
    // The new row belongs to the section most recently begun.
    ++m_sections.back().rowCount;
}

void TableGeometry::endSection(double footerHeight)
{
    Section& section = m_sections.back();
    section.footerHeight = footerHeight;
    m_height += footerHeight;
    // Covers the header, rows and footer: a section beginning at 100 with header 20, rows 44 and
    // 44 and footer 10 gets height 118 and leaves m_height at 218.
    section.height = m_height - section.top;
}

int TableGeometry::rowCount(int section) const { return section >= 0 && section < sectionCount() ? m_sections[size_t(section)].rowCount : 0; }

bool TableGeometry::contains(const IndexPath& path) const
{
    return path.section >= 0 && path.section < sectionCount() && path.row >= 0 && path.row < rowCount(path.section);
}

int TableGeometry::flatIndex(const IndexPath& path) const { return contains(path) ? m_sections[size_t(path.section)].firstRow + path.row : -1; }

IndexPath TableGeometry::indexPath(int flatIndex) const
{
    if (flatIndex < 0 || flatIndex >= totalRows())
        return IndexPath();
    // The first section that ends after the row; empty sections end where they begin.
    const int section
        = partitionPoint(0, sectionCount(), [&](int s) { return m_sections[size_t(s)].firstRow + m_sections[size_t(s)].rowCount <= flatIndex; });
    // Example: sections with (firstRow, rowCount) (0,3), (3,0), (3,2) and flatIndex 3 give true,
    // true, false, so section 2 and row 0; the empty section is passed over.
    return IndexPath(section, flatIndex - m_sections[size_t(section)].firstRow);
}

std::pair<int, int> TableGeometry::rowsIn(double top, double bottom) const
{
    // The first row whose bottom lies below `top`, then every row that starts above `bottom`.
    const int first = partitionPoint(0, totalRows(), [&](int i) { return rowTop(i) + rowHeight(i) <= top; });
    const int end = partitionPoint(first, totalRows(), [&](int i) { return rowTop(i) < bottom; });
    // When no row overlaps, end equals first, so last comes out as first - 1.
    return { first, end - 1 };
}

std::pair<int, int> TableGeometry::sectionsIn(double top, double bottom) const
{
    const int first = partitionPoint(0, sectionCount(), [&](int s) { return section(s).top + section(s).height <= top; });
    const int end = partitionPoint(first, sectionCount(), [&](int s) { return section(s).top < bottom; });
    return { first, end - 1 };
}

int TableGeometry::rowAt(double y) const
{
    // The span of 1e-9 picks the rows that reach y. The loop then demands y < top + height, so a
    // zero-height row never matches.
    const auto [first, last] = rowsIn(y, y + 1e-9);
    for (int row = first; row <= last; ++row)
        if (y >= rowTop(row) && y < rowTop(row) + rowHeight(row))
            return row;
    return -1;
}
