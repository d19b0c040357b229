#pragma once

#include <QColor>

// The platform's own colours: what its widgets show until a screen sets its own, as the phone's
// system widgets do (the blue tint, the grey hairlines, the green switch). Screens take their
// colours from the application's palette; these are the widgets' defaults and the colours of the
// platform's own chrome (bars, alerts, sheets, the refresh controls).
namespace SystemColors {

// Text
inline constexpr QColor kLabel{ 0, 0, 0 };                   // text of labels, fields, pickers
inline constexpr QColor kSecondaryLabel{ 142, 142, 147 };    // the value of a value cell
inline constexpr QColor kPlaceholderText{ 199, 199, 205 };   // placeholders of fields and text views
inline constexpr QColor kNoticeText{ 153, 153, 153 };        // a web view's notice when it cannot show pages
inline constexpr QColor kSectionHeaderText{ 109, 109, 114 }; // titles of table section headers
inline constexpr QColor kSheetHeaderText{ 143, 143, 143 };   // an action sheet's title and message
inline constexpr QColor kRefreshText{ 90, 90, 90 };          // pull-down and pull-up refresh texts and arrow
inline constexpr QColor kLabelOnTint{ 255, 255, 255 };       // text on a tinted fill
inline constexpr QColor kButtonTitle{ 255, 255, 255 };       // a custom button's title until coloured

// Tints
inline constexpr QColor kTint{ 0, 122, 255 };        // buttons of alerts, segments, the back button, checkmarks, index
inline constexpr QColor kDestructive{ 255, 59, 48 }; // a destructive button
inline constexpr QColor kSwitchOn{ 76, 217, 100 };
inline constexpr QColor kSwitchOff{ 229, 229, 229 };
inline constexpr QColor kSwitchThumb{ 255, 255, 255 };
inline constexpr QColor kSwitchThumbEdge{ 0, 0, 0, 40 };
inline constexpr QColor kSliderMinimumTrack{ 255, 255, 255 };      // a slider's track left of the thumb, until given a picture
inline constexpr QColor kSliderMaximumTrack{ 255, 255, 255, 110 }; // and right of it
inline constexpr QColor kSliderThumb{ 255, 255, 255 };
inline constexpr QColor kPageIndicator{ 255, 255, 255, 90 };
inline constexpr QColor kCurrentPageIndicator{ 255, 255, 255 };
inline constexpr QColor kClearButton{ 142, 142, 147, 200 }; // the round clear button of a text field

// Backgrounds
inline constexpr QColor kBackground{ 255, 255, 255 };        // windows, plain tables, cells, tab bars
inline constexpr QColor kGroupedBackground{ 239, 239, 244 }; // grouped tables
inline constexpr QColor kBarBackground{ 248, 248, 248 };     // navigation bars, alert panels, action sheet cards
inline constexpr QColor kSectionHeaderBackground{ 247, 247, 247 };
inline constexpr QColor kCellSelection{ 217, 217, 217 };
inline constexpr QColor kDimming{ 0, 0, 0 }; // under alerts and sheets, faded in to their dim alpha

// Lines
inline constexpr QColor kSeparator{ 200, 199, 204 };      // between table rows
inline constexpr QColor kPickerBandLine{ 200, 200, 200 }; // above and below a picker's selected row
inline constexpr QColor kHairline{ 0, 0, 0, 46 };         // between the buttons of alerts and sheets
inline constexpr QColor kBarShadow{ 0, 0, 0, 77 };        // under a navigation bar
inline constexpr QColor kAccessory{ 199, 199, 204 };      // a cell's disclosure chevron
inline constexpr QColor kBorder{ 0, 0, 0 };               // a view's border until set

// The local camera's test pattern: seven bars at three-quarter level on a near-black ground
inline constexpr QColor kTestPatternGround{ 20, 20, 20 };
inline constexpr QColor kTestPatternBars[]
    = { { 191, 191, 191 }, { 191, 191, 0 }, { 0, 191, 191 }, { 0, 191, 0 }, { 191, 0, 191 }, { 191, 0, 0 }, { 0, 0, 191 } };

} // namespace SystemColors
