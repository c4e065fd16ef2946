#pragma once

#include <algorithm>
#include <stdexcept>

#include "core/records/story.h"

// Stories come from outside, so they are checked here once and trusted from then on.
namespace quorvel {

// Far beyond any story's years, and near enough to zero that sums of them cannot overflow.
inline constexpr int kYearLimit = 100000;
inline int WithinYearLimit(int year) { return std::clamp(year, -kYearLimit, kYearLimit); }

// Why a story cannot be played.
struct StoryFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Drops an officer with id 0 and a city's road to itself, then throws `StoryFault` for a lord, a neighbour or a
// serving officer's city that does not exist.
void CheckReferences(DataStory& story);

// Gives each formation its terrain tables from `global` and parses its attributes. Throws `StoryFault` for a table
// that a battle could not use.
void LinkFormats(const RecordTable<FormatInfo>& formats, const DataFix& global);

// Brings the stored figures of cities, factions and relations into ranges that no rule's arithmetic can overflow.
void BoundFigures(DataStory& story);

// Brings an officer's figures into the ranges that the setters and the rules keep, and the values that index tables:
// the growth class and the formations.
void RepairHero(const DataStory& story, DataHero& hero);

}  // namespace quorvel
