#pragma once

#include <QColor>

// The search bar's and the discover pages' own colours by role, beside the shared ones in Palette.h.
namespace Palette {

inline constexpr QColor kSearchFieldIdle{ 228, 229, 231 };        // the search field at rest
inline constexpr QColor kSearchFieldActive{ 229, 189, 0 };        // the search field while editing
inline constexpr QColor kSearchPlaceholderActive{ 154, 131, 22 }; // its placeholder while editing
inline constexpr QColor kSearchChipBackground{ 237, 237, 237 };   // a hot keyword chip
inline constexpr QColor kMerchandiseBorder{ 203, 203, 203 };      // around a merchandise picture

} // namespace Palette
