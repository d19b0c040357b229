#pragma once

#include <QColor>

// The few colours the home screen's cards and rows alone use.
namespace HomeCardStyle {
inline constexpr QColor kCardDivider{ 198, 198, 198 };
inline constexpr QColor kMoreChannel{ 218, 68, 21 };
inline constexpr QColor kHeaderShade{ 26, 26, 26 };
} // namespace HomeCardStyle
