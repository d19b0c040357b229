#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <utility>
#include <vector>

// Where every section header, row and section footer of a table lies, measured from the top of
// the first section. Built once per reload from the heights the delegate gives; every look-up
// after that is a binary search, so scrolling costs the same for ten rows as for ten thousand.
class TableGeometry
{
public:
    struct Section
    {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        double height = 0; // header, rows and footer
        int firstRow = 0;  // flat index of its first row
        int rowCount = 0;
    };

    void clear();
    void reserve(int sections, int rows);
    // Sections are built in order: begin, its rows, end.
    void beginSection(double headerHeight);
    void addRow(double height);
    void endSection(double footerHeight);

    int sectionCount() const { return int(m_sections.size()); }
    int totalRows() const { return int(m_rowTops.size()); }
    int rowCount(int section) const;
    const Section& section(int section) const { return m_sections[size_t(section)]; }
    double height() const { return m_height; }

    bool contains(const IndexPath& path) const;
    // Rows are numbered through all sections ("flat" indexes).
    int flatIndex(const IndexPath& path) const;
    IndexPath indexPath(int flatIndex) const;
    double rowTop(int flatIndex) const { return m_rowTops[size_t(flatIndex)]; }
    double rowHeight(int flatIndex) const { return m_rowHeights[size_t(flatIndex)]; }

    // The flat indexes of the rows that overlap [top, bottom), as [first, last]; first > last when
    // none does.
    std::pair<int, int> rowsIn(double top, double bottom) const;
    // The sections that overlap [top, bottom), as [first, last].
    std::pair<int, int> sectionsIn(double top, double bottom) const;
    // The row whose rectangle holds `y`, or -1.
    int rowAt(double y) const;

private:
    std::vector<Section> m_sections;
    std::vector<double> m_rowTops;
    std::vector<double> m_rowHeights;
    double m_height = 0;
};
