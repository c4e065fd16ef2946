#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace quorvel {

// A uniform random source whose draws depend on the seed alone, on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : state_(seed) {}

  // Also forgets scripted draws.
  void Seed(std::uint64_t seed) { *this = Random(seed); }

  // A real in 0..1, both ends possible.
  float Value();
  // An integer from `lower` up to but not including `upper`; an empty range gives `lower`.
  int Range(int lower, int upper);
  float Range(float lower, float upper) { return lower + (upper - lower) * Value(); }

  template <typename List>
  decltype(auto) Pick(List& list) {
    return list[Range(0, static_cast<int>(list.size()))];
  }

  // Fixes the next draws of each kind. A scripted integer is clamped into the range that is asked for.
  void ScriptValues(std::initializer_list<float> values) { values_.insert(values_.end(), values); }
  void ScriptIntegers(std::initializer_list<int> integers) { integers_.insert(integers_.end(), integers); }

 private:
  std::uint64_t Next();

  std::uint64_t state_;
  std::deque<float> values_;
  std::deque<int> integers_;
};

// The source of the running game, seeded at start. A battle is handed a source instead of reaching for this one.
Random& GameRandom();

}  // namespace quorvel
