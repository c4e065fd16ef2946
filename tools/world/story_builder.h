#pragma once

#include <memory>

#include "core/records/story.h"
#include "world/story_source.h"
#include "world/treasures.h"

namespace quorvel::world {

// What all stories are built from.
struct SharedSources {
  const Cities& cities;
  const Roster& roster;
  const std::vector<Treasure>& treasures;
  const TextTable& texts;
};

// The whole starting state of a story. Figures that the sources leave open are drawn from a seed of the story's own.
std::unique_ptr<DataStory> BuildStory(int sid, const StorySource& source, const SharedSources& shared);

}  // namespace quorvel::world
