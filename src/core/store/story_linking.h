#pragma once

#include <memory>

#include "core/records/story.h"

// Turns the ids by which a story's records name each other into links.
namespace quorvel {

// Links officers, factions, offices, cities, the story's own formations and the items; a new game also gets its
// starting funds. Throws `StoryFault` for a story that cannot be played; lesser faults are logged.
void linkStory(DataStory& story, bool isNew);

// Links one officer of the story into his city; also for one who is added during play.
void LinkHero(DataStory& story, DataHero& hero);

// Gives the faction one entry for each office of the story, with the officer who holds it.
void LinkOffices(const DataStory& story, DataGroup& group);

}  // namespace quorvel
