#pragma once

#include <memory>

#include "core/records/story.h"

namespace quorvel {

// Builds the tiles of every map that has none yet. Throws `StoryFault` for short or unreadable data.
void DecodeMaps(DataMap& maps);

// Decodes the story's maps; a story without any shares `default_maps`. A city without a battle map gets a plain one.
void linkMap(DataStory& story, const std::shared_ptr<DataMap>& default_maps);

}  // namespace quorvel
