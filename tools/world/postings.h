#pragma once

#include "world/story_source.h"

namespace quorvel::world {

// The story's factions, with every officer whose career has him serve one of them added to one of its cities. Each
// city gets a governor; the rest are spread so that the capital and the borders have the most.
std::vector<FactionSource> PostOfficers(const StorySource& story, const Roster& roster);

}  // namespace quorvel::world
