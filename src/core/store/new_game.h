#pragma once

#include <cstdint>
#include <vector>

#include "core/records/file_records.h"
#include "core/records/story.h"

// What is added to the copy of a story: the player's own faction and officers, and factions founded during play.
namespace quorvel {

// The custom faction's id; every id from here up is a custom faction.
inline constexpr int kCustomGroupId = 1000;

// Before activation: founds the custom faction that the story's options describe. False, with nothing changed, when
// its start city or its ruler is not to be had.
bool FixCusGroup(DataStory& story, const DataCustomHeros& custom);

// After activation: spreads the other custom officers, or the officers that other players made, over the map.
void FixCustomHero(DataStory& story, const DataCustomHeros& custom);
void FixPlayerHero(DataStory& story, const DataPlayerHero& player_made);

// Gives the factions of a new game their starting funds and strategists.
void RetriveCustGroups(DataStory& story);

// A new faction, hostile to `origin`, without ruler or cities; null when no id is free.
DataGroup* GenNewGroupRuntime(DataStory& story, const DataGroup* origin);
// The lowest free id in 1..127, or 0.
int GenNewGroupId(const DataStory& story);
// The palette's unused colours; never empty.
std::vector<uint32_t> GetFreeColors(const DataStory& story);

}  // namespace quorvel
