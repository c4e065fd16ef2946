/*
 * Draws repeatable numbers from a 64-bit state, using up scripted values first without advancing
 * that state.
 */
#include "engine/base/random.h"

#include <algorithm>

namespace quorvel {
namespace {

template <typename T>
T TakeFirst(std::deque<T>& queue) {
  const T first = queue.front();
  queue.pop_front();
  return first;
}

}  // namespace

// A 64-bit counter with an odd step, scrambled by two multiply-and-fold rounds.
std::uint64_t Random::Next() {
  std::uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
  return mixed ^ (mixed >> 31);
}

float Random::Value() {
  if (!values_.empty()) return TakeFirst(values_);
  constexpr float kLargest24Bit = 0xFFFFFF;
  // The top 24 bits fit a float exactly, so all zeros give 0 and all ones give exactly 1.
  return static_cast<float>(Next() >> 40) / kLargest24Bit;
}

int Random::Range(int lower, int upper) {
  // For the range 1 to 7 a scripted 9 becomes 6. An empty range still uses up one scripted
  // integer.
  if (!integers_.empty()) return std::clamp(TakeFirst(integers_), lower, upper > lower ? upper - 1 : lower);
  if (upper <= lower) return lower;
  // Widened first, because the difference of two ints can overflow an int.
  const auto span = static_cast<std::uint64_t>(std::int64_t{upper} - lower);
  return static_cast<int>(lower + static_cast<std::int64_t>(Next() % span));
}

Random& GameRandom() {
  static Random random;
  return random;
}

}  // namespace quorvel
