/*
 * Converts between clock times and the tick numbers kept in saves; reading undoes the mark and the
 * 1970 offset that writing applies.
 */
#include "core/records/save_time.h"

#include <cstdint>

#include "engine/base/numbers.h"

namespace quorvel {
namespace {

using Clock = std::chrono::system_clock;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr Ticks kUntil1970 = std::chrono::days(719162);
// The low 62 bits; reading masks with it too, which strips the mark again.
constexpr std::int64_t kTickBits = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kLocalTimeMark = INT64_MIN;

}  // namespace

std::string WriteSaveTime(Clock::time_point time) {
  const Ticks ticks = std::chrono::floor<Ticks>(time.time_since_epoch()) + kUntil1970;
  return std::to_string((ticks.count() & kTickBits) | kLocalTimeMark);
}

std::optional<Clock::time_point> ReadSaveTime(std::string_view text) {
  const auto number = ParseNumber<std::int64_t>(text);
  if (!number) return std::nullopt;
  const Ticks since_1970 = Ticks(*number & kTickBits) - kUntil1970;
  // Compared in ticks before the conversion, because a finer clock duration could overflow on a
  // far date.
  if (std::chrono::abs(since_1970) > std::chrono::floor<Ticks>(Clock::duration::max())) return std::nullopt;
  return Clock::time_point(since_1970);
}

}  // namespace quorvel
