#pragma once

#include <QColor>

// The application's colours, by role. Screens name a colour here instead of writing its value, so
// a role has one value everywhere and a new screen finds the colour its neighbours use. A colour
// that one view alone uses lives here too, under that view's name, so the whole palette reads in
// one place. The platform's own widget defaults are in SystemColors.
namespace Palette {

// Text
inline constexpr QColor kTitleText{ 20, 20, 20 };         // titles, navigation titles and back buttons, filter buttons, comment text
inline constexpr QColor kSecondaryText{ 123, 123, 123 };  // detail lines (stars, dates, places), filter entries, refresh header
inline constexpr QColor kHintText{ 128, 128, 128 };       // the "nothing here" notice
inline constexpr QColor kLinkText{ 20, 114, 173 };        // a name linked in a comment reply
inline constexpr QColor kHighlightText{ 255, 97, 2 };     // attention counts
inline constexpr QColor kTextOnAccent{ 255, 255, 255 };   // titles on an accent fill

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
inline constexpr QColor kLiveBackground{ 0, 0, 0 };           // behind live video
inline constexpr QColor kButtonOnPicture{ 255, 255, 255 };    // a button over a picture: the advertisement's skip button

// Lines
inline constexpr QColor kSeparator{ 221, 221, 221 };          // a row's divider (SeparateLine)
inline constexpr QColor kRowSeparator{ 214, 214, 214 };       // between trail rows
inline constexpr QColor kSectionLine{ 50, 50, 50 };           // the lines beside a list's section title

} // namespace Palette
