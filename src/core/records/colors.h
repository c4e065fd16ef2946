#pragma once

#include <cstdint>
#include <string>

#include "engine/base/format.h"

namespace quorvel {

// A colour as four bytes. Records store it packed, as 0xRRGGBBAA.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

constexpr Color32 Color32FromInt(uint32_t color) {
  return {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
          static_cast<uint8_t>(color)};
}

constexpr uint32_t Color2Int(Color32 color) {
  return uint32_t{color.r} << 24 | uint32_t{color.g} << 16 | uint32_t{color.b} << 8 | color.a;
}

// The same two conversions, made opaque.
constexpr Color32 ul2color32(uint32_t color) { return Color32FromInt(color | 0xFF); }
constexpr uint32_t color322ul(Color32 color) { return Color2Int(color) | 0xFF; }

// A figure as rich text: plain, raised by an item or technology, or outstanding.
inline std::string FormatNormal(int value) { return Format("<color=#ffffffff>{0}</color>", value); }
inline std::string FormatEnhance(int value) { return Format("<color=#00ffffff>{0}</color>", value); }
inline std::string FormatHighlight(int value) { return Format("<color=#ffb900ff>{0}</color>", value); }

}  // namespace quorvel
