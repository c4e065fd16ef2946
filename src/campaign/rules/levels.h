#pragma once

#include <array>

#include "core/records/story.h"

// Figures that depend on the game's difficulty or on the level of a technology.
namespace quorvel {

template <class Value>
struct PerDifficulty {
  Value easy, normal, hard;
  Value other;  // a stored difficulty may be any number

  Value In(const DataStory& story) const {
    switch (story.Config().difficult) {
      case StoryDifficult::EASY:
        return easy;
      case StoryDifficult::NORMAL:
        return normal;
      case StoryDifficult::HARD:
        return hard;
    }
    return other;
  }
};
// Spelled out for compilers that deduce no aggregate's arguments, such as the fuzz build's.
template <class Value>
PerDifficulty(Value, Value, Value, Value) -> PerDifficulty<Value>;

// The figure for the highest level the faction has of the technology that starts at `first_level`; [0] is for none.
template <class Value>
Value PerTechLevel(const DataGroup& group, TECH_ITEM first_level, const std::array<Value, 4>& values) {
  for (int level = 3; level > 0; --level) {
    if (group.HasTech(TECH_ITEM{static_cast<int>(first_level) + level - 1})) return values[level];
  }
  return values[0];
}

}  // namespace quorvel
