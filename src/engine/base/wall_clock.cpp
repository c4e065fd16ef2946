/*
 * Reads the system clock unless a moment has been fixed; then each reading returns that moment
 * until an empty optional clears it.
 */
#include "engine/base/wall_clock.h"

namespace quorvel {
namespace {

std::optional<WallTime> fixed_moment;

}  // namespace

WallTime WallClockNow() { return fixed_moment.value_or(std::chrono::system_clock::now()); }

void FixWallClock(std::optional<WallTime> moment) { fixed_moment = moment; }

std::tm ToLocalTime(WallTime moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace quorvel
