#pragma once

#include "core/records/story.h"

namespace quorvel {

// Deals a freshly selected story anew: each faction gets a random lord and two officers in a city of its own, and
// everybody else waits to appear. Faction 1 is the player's. The caller then activates the story as a new game.
// False, with nothing changed, when there are too few officers or cities or no faction 1.
[[nodiscard]] bool RandomMode(DataStory& story);

}  // namespace quorvel
