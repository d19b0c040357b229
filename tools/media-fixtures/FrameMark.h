#pragma once

#include <cstdint>

// A frame's number as 16 blocks across the middle of the picture, most significant bit first:
// a light block is a 1, a dark one a 0. Large enough to survive compression and scaling, so a
// test reads the number back off whatever shows the frame.
namespace FrameMark {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kBits = 16;
constexpr int kBlockWidth = kWidth / kBits; // 20
constexpr int kTop = 60;
constexpr int kBottom = 120;
constexpr uint8_t kLight = 235;
constexpr uint8_t kDark = 16;
constexpr uint8_t kBackground = 90;

// Draws `number` (modulo 65536) into the luminance plane of a kWidth × kHeight picture.
inline void draw(uint8_t* luma, int stride, unsigned number)
{
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = luma + y * stride;
        for (int x = 0; x < kWidth; ++x) {
            uint8_t value = kBackground;
            if (y >= kTop && y < kBottom) {
                const int bit = x / kBlockWidth;
                value = (number >> (kBits - 1 - bit)) & 1 ? kLight : kDark;
            }
            row[x] = value;
        }
    }
}

} // namespace FrameMark
