#pragma once

#include "core/records/story.h"

// What the years do to officers.
namespace quorvel {

bool isOfAge(const DataHero& hero);
// Gives him his first experience and merit. The result is the serving officer whom he follows, or null.
DataHero* ComeOfAge(DataHero& hero);

// The human factions' troops lose their edge, and the unaffiliated wander.
void UpdateHeroMiscSeason(DataStory& story);

// From then on he may die in any month.
bool isLifespanReached(const DataHero& hero);
bool RollDeathOfAge();

}  // namespace quorvel
