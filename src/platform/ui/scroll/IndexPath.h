#pragma once

#include <QDebug>
#include <QHashFunctions>

#include <compare>
#include <ostream>

// A row (of a table) or an item (of a collection) within its section. A default-made path is
// "no row at all", the answer of the look-ups that find nothing.
struct IndexPath
{
    int section = -1;
    int row = -1;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row)
        : section(section)
        , row(row)
    {
    }

    static constexpr IndexPath forRow(int row, int section) { return IndexPath(section, row); }
    static constexpr IndexPath forItem(int item, int section) { return IndexPath(section, item); }

    // Collections speak of items; they are the rows of a table.
    constexpr int item() const { return row; }
    constexpr bool isValid() const { return section >= 0 && row >= 0; }

    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) noexcept { return qHashMulti(seed, path.section, path.row); }

inline QDebug operator<<(QDebug debug, const IndexPath& path)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << path.section << ", " << path.row << ')';
    return debug;
}

inline std::ostream& operator<<(std::ostream& out, const IndexPath& path) { return out << "IndexPath(" << path.section << ", " << path.row << ')'; }
