#pragma once

#include <QColor>

// The live rooms' colours by role, beside the shared ones in Palette.h.
namespace Palette {

inline constexpr QColor kLivePlayerBackground{ 20, 20, 20 }; // behind a live room's video before its first frame
inline constexpr QColor kLiveBarStrip{ 8, 8, 8 };            // the player's control bar and the prompt strip (at half alpha)
inline constexpr QColor kLiveUpcomingBadge{ 215, 128, 85 };  // "预告"
inline constexpr QColor kLiveNowBadge{ 98, 206, 196 };       // "正在直播"
inline constexpr QColor kLiveReplayBadge{ 120, 122, 214 };   // "回放"
inline constexpr QColor kLiveAccent{ 255, 97, 2 };           // the post list's section bar and its publish button
inline constexpr QColor kLiveChatSend{ 253, 201, 0 };        // the chat list's send button
inline constexpr QColor kLiveCropBackground{ 20, 20, 20 };   // around a picture being cut for a post
inline constexpr QColor kLivePickerTint{ 67, 67, 67 };       // the photo picker's bar, opened to add a post's picture

} // namespace Palette
