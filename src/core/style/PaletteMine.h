#pragma once

#include <QColor>

// The personal centre's own colours by role, beside the shared ones in Palette.h.
namespace Palette {

inline constexpr QColor kTaskPointsText{ 253, 208, 0 };     // the points total and the streak's count on the task header
inline constexpr QColor kTaskSignInTitle{ 237, 102, 60 };   // "签到" / "已签到" on the task header
inline constexpr QColor kTaskRewardHint{ 228, 136, 107 };   // the sign-in's reward beside its title
inline constexpr QColor kTaskQuietText{ 122, 122, 122 };    // a task's description, the footer's notice
inline constexpr QColor kTaskDoneLine{ 181, 181, 181 };     // a claimed task's button: title and border
inline constexpr QColor kTaskPendingFill{ 207, 208, 210 };  // a task not yet done: its button's fill
inline constexpr QColor kTaskClaimLine{ 93, 156, 236 };     // a reward to claim: the button's title and border
inline constexpr QColor kPointsLogNumber{ 218, 68, 21 };    // the totals over the points log
inline constexpr QColor kPointsLogRowText{ 102, 102, 102 }; // an entry of the points log
inline constexpr QColor kTabQuietText{ 156, 156, 156 };     // a tab not selected on the activities strip
inline constexpr QColor kTabDivider{ 222, 222, 222 };       // between the tabs of the activities strip

} // namespace Palette
