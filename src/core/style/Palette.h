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

// Settings and the small pages under them
inline constexpr QColor kSettingsBackground{ 245, 245, 245 }; // behind the settings pages
inline constexpr QColor kSettingsHint{ 181, 181, 181 };       // a state or a note on a settings page
inline constexpr QColor kAboutShareTitle{ 253, 201, 0 };      // "分享给好友" on the about page
inline constexpr QColor kAboutAgreementText{ 218, 68, 21 };   // the agreement line on the about page
inline constexpr QColor kAboutVersionText{ 67, 67, 67 };      // the version at the start of that line

// City picker
inline constexpr QColor kCityName{ 67, 67, 67 };       // a city's name, the current position's text
inline constexpr QColor kCityLine{ 221, 221, 221 };    // under a city, around the search field
inline constexpr QColor kCityHeading{ 128, 128, 128 }; // section headings, "当前位置", the side index

// Rows, forms and panels of the account, tips, itinerary and activity screens
inline constexpr QColor kRowTitleText{ 67, 67, 67 };             // a form or settings row's title, a place or month name, a star's name
inline constexpr QColor kDarkDetailText{ 66, 66, 66 };           // an order's detail lines, the followed stars' and guide's notes
inline constexpr QColor kStrongTitleText{ 26, 26, 26 };          // an activity's title bar, the apply form's row titles, the guide's title
inline constexpr QColor kNewsHeadTitle{ 33, 33, 33 };            // a news item's headline on its detail page
inline constexpr QColor kFieldText{ 128, 128, 128 };             // the text of an account form's fields, a quiet link, a count
inline constexpr QColor kLinkTitle{ 218, 68, 21 };               // a link or picked state: register, follow, a picked guide star
inline constexpr QColor kYellowButton{ 253, 208, 0 };            // a form's main button, the join button, the "original" mark
inline constexpr QColor kFollowFill{ 253, 201, 0 };              // the follow button, the itinerary's follow line
inline constexpr QColor kDisabledButton{ 156, 156, 156 };        // a main button that cannot be used (join closed, submit off)
inline constexpr QColor kFormBackground{ 245, 245, 245 };        // account forms, the tip form, the map, the star page, followed stars
inline constexpr QColor kPanelBackground{ 255, 255, 255 };       // a white block, strip, panel or field on a grey page
inline constexpr QColor kTranslucentPanel{ 255, 255, 255, 230 }; // a bottom panel over a list (alpha 0.9)
inline constexpr QColor kStripBackground{ 252, 252, 252 };       // the star page's head strip and tab bar, a phone-binding row
inline constexpr QColor kLightLine{ 212, 212, 212 };             // itinerary and fan-row lines, the star page's tab lines, a guide avatar's ring
inline constexpr QColor kPaleLine{ 230, 230, 230 };              // lines of an activity's detail, the star search field's border
inline constexpr QColor kLockedRowBorder{ 196, 196, 196 };       // the password row of the login form
inline constexpr QColor kTimelineLine{ 195, 195, 195 };          // the itinerary's time line (at alpha 0.8)
inline constexpr QColor kTripDateText{ 181, 181, 181 };          // a trip's date on the itinerary
inline constexpr QColor kItineraryDateBadge{ 254, 250, 232 };    // behind the itinerary's next-trip date
inline constexpr QColor kSelectedMonth{ 209, 68, 23 };           // the picked month of the itinerary
inline constexpr QColor kStarTabSelected{ 209, 67, 23 };         // the picked tab of the star page
inline constexpr QColor kStarTabCursor{ 211, 68, 24 };           // the line under the star page's picked tab
inline constexpr QColor kFanHeadWaiting{ 153, 102, 51 };         // behind a fan's avatar still loading
inline constexpr QColor kActivityNameLink{ 0, 55, 127 };         // a name on an activity's detail page
inline constexpr QColor kTipCommitBackground{ 242, 182, 66 };    // the tip form's send button
inline constexpr QColor kTextOnPicture{ 255, 255, 255 };         // texts over a cover or a map, a disabled join title
inline constexpr QColor kPictureShade{ 0, 0, 0 };                // darkens a picture or a page under a bar (at part alpha), behind viewed media
inline constexpr QColor kPopupDimming{ 0, 0, 0, 128 };           // behind the birthday popup of the profile editor
inline constexpr QColor kPopupButtonTitle{ 0, 0, 0 };            // the birthday popup's buttons
inline constexpr QColor kRouteLine{ 255, 0, 0 };                 // a driving route on the map

// The star directory and the guide
inline constexpr QColor kDirectoryHeader{ 234, 234, 234 };
inline constexpr QColor kDirectoryTabBar{ 241, 241, 241 };
inline constexpr QColor kDirectoryPlaceholder{ 179, 179, 179 };
inline constexpr QColor kGuideButtonIdle{ 186, 186, 186 };
inline constexpr QColor kGuidePickMask{ 251, 207, 193, 102 }; // over a picked guide star (alpha 0.4)

// The apply form
inline constexpr QColor kApplyNameText{ 131, 137, 143 };
inline constexpr QColor kApplyLine{ 237, 237, 237 };
inline constexpr QColor kApplyMoreIntegral{ 93, 156, 236 };
inline constexpr QColor kApplyQuietText{ 105, 105, 105 };
inline constexpr QColor kApplyNumberField{ 230, 233, 237 };
inline constexpr QColor kApplyNumberBorder{ 204, 209, 217 };
inline constexpr QColor kApplyAmountText{ 236, 105, 65 };
inline constexpr QColor kOrderTotalText{ 252, 110, 81 }; // an order's total

} // namespace Palette
