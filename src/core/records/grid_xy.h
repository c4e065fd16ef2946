#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorvel {

// A cell of a battle grid or tile map. It is a value: assignment clones it and == compares it.
struct GRIDXY {
  static const GRIDXY Invalid;

  constexpr GRIDXY() = default;
  constexpr GRIDXY(int column, int row) : x(column), y(row) {}
  // From a packed code. The code of `Invalid`, -1, gives (65535, 65535).
  constexpr explicit GRIDXY(int code) { UnCode(code); }

  static constexpr int Code(int x, int y) {
    return static_cast<int>(static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y));
  }
  constexpr int Code() const { return Code(x, y); }
  constexpr void UnCode(int code) {
    x = static_cast<int>(static_cast<uint32_t>(code) >> 16);
    y = code & 0xFFFF;
  }

  std::string ToString() const;
  bool operator==(const GRIDXY&) const = default;

  int x = -1;
  int y = -1;
};

inline constexpr GRIDXY GRIDXY::Invalid{};

// Each cell followed by a comma.
std::string GridListToString(const std::vector<GRIDXY>& cells);
std::ostream& operator<<(std::ostream& out, GRIDXY cell);

}  // namespace quorvel
