#pragma once

#include <QColor>

// The application's colours, by role. Screens name a colour here instead of writing its value, so
// a role has one value everywhere and a new screen finds the colour its neighbours use. A colour
// that one view alone uses lives here too, under that view's name, so the whole palette reads in
// one place. The platform's own widget defaults are in SystemColors.
namespace Palette {

// Text
inline constexpr QColor kTitleText{ 20, 20, 20 };        // titles, navigation titles and back buttons, filter buttons, comment text
inline constexpr QColor kSecondaryText{ 123, 123, 123 }; // detail lines (stars, dates, places), filter entries, refresh header
inline constexpr QColor kHintText{ 128, 128, 128 };      // the "nothing here" notice
inline constexpr QColor kLinkText{ 20, 114, 173 };       // a name linked in a comment reply
inline constexpr QColor kHighlightText{ 255, 97, 2 };    // attention counts
inline constexpr QColor kTextOnAccent{ 255, 255, 255 };  // titles on an accent fill

// Accent
inline constexpr QColor kAccent{ 255, 78, 0 };            // the enter button, the current guide page, the skip title
inline constexpr QColor kAccentLight{ 242, 154, 57 };     // the other guide page dots
inline constexpr QColor kTabTitle{ 156, 156, 156 };       // a tab button's title
inline constexpr QColor kTabSelectedTitle{ 253, 179, 0 }; // the selected tab button's title

// Backgrounds
inline constexpr QColor kPageBackground{ 255, 255, 255 };     // screens, rows, section headers
inline constexpr QColor kGreyPageBackground{ 243, 243, 243 }; // detail screens, the no-network page
inline constexpr QColor kWebPageBackground{ 245, 245, 245 };  // the web page screen
inline constexpr QColor kFilterBarBackground{ 241, 241, 241 };
inline constexpr QColor kFilterSelectedBackground{ 255, 255, 255 };
inline constexpr QColor kPicturePlaceholder{ 230, 230, 230 }; // behind a picture still loading
inline constexpr QColor kWebToolbarBackground{ 234, 234, 234 };
inline constexpr QColor kWebStatusStrip{ 253, 201, 0 };
inline constexpr QColor kWebProgress{ 22, 210, 212 };
inline constexpr QColor kLiveBackground{ 0, 0, 0 };        // behind live video
inline constexpr QColor kButtonOnPicture{ 255, 255, 255 }; // a button over a picture: the advertisement's skip button

// Lines
inline constexpr QColor kSeparator{ 221, 221, 221 };    // a row's divider (SeparateLine)
inline constexpr QColor kRowSeparator{ 214, 214, 214 }; // between trail rows
inline constexpr QColor kSectionLine{ 50, 50, 50 };     // the lines beside a list's section title

// Comments, the detail toolbar and the input bar
inline constexpr QColor kCommentMeta{ 123, 123, 123 };  // a comment's name and time
inline constexpr QColor kCommentLine{ 222, 222, 222 };  // under a comment, above the detail toolbar
inline constexpr QColor kQuietText{ 156, 156, 156 };    // the toolbar's titles, the no-comments notice
inline constexpr QColor kSectionAccent{ 255, 165, 7 };  // the bar before a comment section's title
inline constexpr QColor kSectionAllText{ 253, 179, 0 }; // "all" on a detail section header
inline constexpr QColor kInputBarBackground{ 247, 247, 247 };
inline constexpr QColor kInputBoxBorder{ 204, 204, 204 };
inline constexpr QColor kInputText{ 8, 8, 8 };
inline constexpr QColor kInputPlaceholder{ 222, 222, 222 };
inline constexpr QColor kSendEnabled{ 55, 188, 155 };   // the send button with text to send
inline constexpr QColor kSendDisabled{ 204, 209, 217 }; // the send button with nothing to send

// News and activity rows
inline constexpr QColor kNewsMetaText{ 122, 122, 122 };        // a news row's channel name and view count
inline constexpr QColor kActivityStrip{ 8, 8, 8 };             // the strip under an activity cover's texts (at half alpha)
inline constexpr QColor kEndedMarkBackground{ 255, 255, 255 }; // the "ended" mark on an activity cover

// Stars and highlights
inline constexpr QColor kStarRowSeparator{ 230, 230, 230 }; // under a star row
inline constexpr QColor kStarStripName{ 67, 67, 67 };       // a name under an avatar of a performer strip
inline constexpr QColor kThumbnailVeil{ 8, 8, 8, 77 };      // dims every highlight thumbnail (alpha 0.3)

// Follow lists
inline constexpr QColor kFollowRowName{ 26, 26, 26 };           // the name on a follow-list row
inline constexpr QColor kSearchHistoryRow{ 247, 247, 247 };     // behind a past search keyword
inline constexpr QColor kFollowListBackground{ 247, 247, 247 }; // behind the followed stars
inline constexpr QColor kFollowHeaderText{ 67, 67, 67 };        // "已关注" over followed stars, "发现更多星星"

} // namespace Palette
