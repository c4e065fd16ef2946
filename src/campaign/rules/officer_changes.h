#pragma once

#include "core/records/story.h"

// Every change of an officer's place in the world. These keep the links between officers, cities, factions, offices
// and items consistent; appointing the next lord or governor is left to the caller.
namespace quorvel {

// Takes him out of his city and, with `changegroup`, out of his faction. A city that loses its last officer is free.
void HeroLeave(DataHero& hero, bool changegroup);
// A serving officer may move to a city of his own faction or of none, which he then takes for it.
void HeroMove(DataHero& hero, DataCity& city);
// A serving officer changes to the faction that holds the city.
void HeroJoin(DataHero& hero, DataCity& city);
// An unaffiliated, hermit or waiting officer enters the service of the faction that holds the city.
void HeroGoWork(DataHero& hero, DataCity& city);
// A serving officer, or a waiting or hermit one, becomes unaffiliated where he is.
void HeroGoHome(DataHero& hero);
void HeroGoXiaye(DataHero& hero);
void HeroDead(DataHero& hero);

// The immortals never die for good: they turn up as hermits somewhere else.
bool isXianren(const DataHero& hero);
void XianrenDead(DataHero& hero);

void EmptyCity(DataCity& city);
void ResetAllHeroAct(DataStory& story);

// A random item that nobody holds, or null.
DataItem* GetFreeItem(const DataStory& story);
void ItemRelease(DataStory& story, int item_id);
void TransferItem(int item_id, DataHero& from, DataHero& to);

}  // namespace quorvel
