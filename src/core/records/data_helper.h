#pragma once

#include <span>

#include "engine/base/random.h"

namespace quorvel {

// Small draws from the game's random source.
struct DataHelper {
  static bool isSucc(float rate) { return GameRandom().Value() < rate; }

  // The list must not be empty.
  template <class List>
  static auto randomOneInList(const List& list) {
    return GameRandom().Pick(list);
  }
};

// The index whose share of 0..1 the draw falls into; the last one when the weights fall short, -1 without any.
inline int RandomInRing(std::span<const float> ring, Random& random = GameRandom()) {
  const float draw = random.Value();
  const int count = static_cast<int>(ring.size());
  float sum = 0;
  for (int index = 0; index < count; ++index) {
    sum += ring[index];
    if (draw < sum) return index;
  }
  return count - 1;
}

}  // namespace quorvel
