#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace quorvel {

// The one way a real becomes an integer: toward zero, saturating, and 0 for a NaN.
constexpr int ToInt(double real) {
  using Limits = std::numeric_limits<int>;
  if (real != real) return 0;
  if (real >= Limits::max()) return Limits::max();
  if (real <= Limits::min()) return Limits::min();
  return static_cast<int>(real);
}

inline int FloorToInt(double real) { return ToInt(std::floor(real)); }
inline int CeilToInt(double real) { return ToInt(std::ceil(real)); }
// Halves go to the even neighbour.
inline int RoundToInt(double real) { return ToInt(std::nearbyint(real)); }

// A whole text as a decimal number with an optional minus sign; nothing when it is not one or does not fit.
template <typename Number = int>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace quorvel
