#pragma once

#include <QtGlobal>

// Sizes that recur across screens, in points. A screen's own geometry (a row's height, a
// margin that one layout uses) stays next to the code that lays it out; what several screens
// share is named here. Fonts are the system font (SystemFont) at these sizes.
namespace Metrics {

// Type sizes
inline constexpr qreal kNavigationTitleFontSize = 18;  // the title view of a navigation item
inline constexpr qreal kNavigationButtonFontSize = 14; // the title of a bar's back button
inline constexpr qreal kBodyFontSize = 15;             // row titles, filter entries, comment text
inline constexpr qreal kDetailFontSize = 14;           // detail lines under a row's title
inline constexpr qreal kCaptionFontSize = 12;          // small captions: counts, section titles, refresh texts, tab titles
inline constexpr qreal kNoticeFontSize = 17;           // a full-page notice

} // namespace Metrics
