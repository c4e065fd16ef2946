#pragma once

#include <stdexcept>

#include "core/records/story.h"

// Stories come from outside, so they are checked here once and trusted from then on.
namespace quorvel {

// Why a story cannot be played.
struct StoryFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Drops an officer with id 0, then throws `StoryFault` for a lord, a neighbour or a serving officer's city that does
// not exist.
void CheckReferences(DataStory& story);

// Gives each formation its terrain tables from `global` and parses its attributes. Throws `StoryFault` for a table
// that a battle could not use.
void LinkFormats(const RecordTable<FormatInfo>& formats, const DataFix& global);

// Brings the values that index tables into range: the growth class and the formations.
void RepairHero(const DataStory& story, DataHero& hero);

}  // namespace quorvel
