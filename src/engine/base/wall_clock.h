#pragma once

#include <chrono>
#include <ctime>
#include <optional>

namespace quorvel {

using WallTime = std::chrono::system_clock::time_point;

// The date and time of day, for saves and logs. Game time is the scheduler's.
WallTime WallClockNow();

// Stops the wall clock at a moment, or lets it run again.
void FixWallClock(std::optional<WallTime> moment);

std::tm ToLocalTime(WallTime moment);

}  // namespace quorvel
