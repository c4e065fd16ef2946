#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// A save's `datetime`: the UTC ticks of 100 ns since the year 1, with the top bit set, so the number reads negative.
std::string WriteSaveTime(std::chrono::system_clock::time_point time);
// Nothing for a text that is no such number, or lies beyond the clock's range.
std::optional<std::chrono::system_clock::time_point> ReadSaveTime(std::string_view text);

}  // namespace quorvel
