#pragma once

#include "core/records/battle.h"
#include "core/records/story.h"

// What the campaign asks of a computer faction outside its turn.
namespace quorvel {

// A designated successor, else the most charming child, else the officer most like the old lord. Strategists come
// into question only when no ordinary officer is left. The faction stays without a lord when nobody serves.
void AISelectNewMaster(DataGroup& group, const DataHero& oldmaster);
// The lord, else the most loyal officer.
void AISelectNewTaishou(DataCity& city);
// Stores the captive's fate in his army. One who does not join loses his treasures.
void AIProcZhanfu(DataGroup& AIgroup, DataArmy& darmy);

}  // namespace quorvel
